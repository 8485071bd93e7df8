/*
 * Creates both batch windows on the main window and gives each the pointers it needs.
 */
#include "app/BatchWindows.h"

#include "app/ufrmMain.h"

app::BatchWindows::BatchWindows(TfrmMain& main) : autoThumbs_(&main), console_(&main)
{
    main.SetConsole(&console_);
    main.SetAutoThumbs(&autoThumbs_);
    autoThumbs_.SetConsole(&console_);
}
