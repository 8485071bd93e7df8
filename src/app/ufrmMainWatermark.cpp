// The main window's side of the user's watermark: configured from the settings file at creation,
// changed only through the editor, written back at destruction.
#include "app/ufrmMain.h"

#include "core/IniFile.h"
#include "thumbs/ImageEnView.h"
#include "watermark/Watermark.h"
#include "watermark/WatermarkSettings.h"
#include "watermark/ufrmWatermark.h"

// A picture watermark whose file cannot be loaded starts as no watermark (the load error is shown).
void TfrmMain::CreateWatermark()
{
    userWatermark = std::make_unique<TWatermark>();
    ReadWatermarkKeys(*IniFile, *userWatermark);
    frmWatermark = new TfrmWatermark(this);
}

// The snapshot view's picture is where the watermark is measured and previewed.
void TfrmMain::AttachWatermark()
{
    userWatermark->View = &ImageSnapshot->Picture();
    userWatermark->MeasureText();
}

// Before the watermark exists (start-up stopped early) the file keeps its values.
void TfrmMain::WriteWatermarkSettings()
{
    if (userWatermark)
        WriteWatermarkKeys(*IniFile, *userWatermark);
}

void TfrmMain::Watermarks1Click()
{
    frmWatermark->EditWatermark(*IniFile, *userWatermark);
}
