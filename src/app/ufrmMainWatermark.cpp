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
    watermark::readWatermarkKeys(*iniFile_, UserWatermark());
    watermarkRead_ = true;
    frmWatermark = new TfrmWatermark(this);
}

// The snapshot view's picture is where the watermark is measured and previewed.
void TfrmMain::AttachWatermark()
{
    UserWatermark().View = &ImageSnapshot->picture();
    UserWatermark().MeasureText();
}

// Before the watermark is read (start-up stopped early) the file keeps its values.
void TfrmMain::WriteWatermarkSettings()
{
    if (watermarkRead_)
        watermark::writeWatermarkKeys(*iniFile_, UserWatermark());
}

void TfrmMain::Watermarks1Click()
{
    frmWatermark->EditWatermark(*iniFile_, UserWatermark());
}
