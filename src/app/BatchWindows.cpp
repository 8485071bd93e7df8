#include "app/BatchWindows.h"

#include "app/ufrmMain.h"

TBatchWindows::TBatchWindows(TfrmMain& main) : autoThumbs_(&main), console_(&main)
{
    main.SetConsole(&console_);
    main.SetAutoThumbs(&autoThumbs_);
    autoThumbs_.SetConsole(&console_);
}
