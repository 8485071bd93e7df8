// The main window's inspection tools, its contact sheets and its about box.
#include "app/ContactSheetDialog.h"
#include "app/ufrmAbout.h"
#include "app/ufrmMain.h"
#include "app/ufrmMainPlayback.h"
#include "core/IniFile.h"
#include "media/graphtreeunit.h"
#include "media/uMediaDetails.h"
#include "platform/Dialogs.h"
#include "session/SheetSettingsFile.h"
#include "watermark/Watermark.h"

#include <QStringList>

void TfrmMain::ShowFilters1Click()
{
    // Lists the open graph's filters, adds a line when the mixing renderer is in use, and joins
    // them with CRLF into one message; nothing happens without a video.
    if (!state_.VideoOpen)
        return;
    QStringList lines;
    ListGraphFilters(playback_->Description(), lines);
    if (playback_->UsesMixingRenderer())
        lines << QStringLiteral("VMR Enabled");
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    platform::dialogs().message(text);
}

void TfrmMain::ShowFilterTree1Click()
{
    if (state_.VideoOpen)
        ShowGraphTree(playback_->Description());
}

void TfrmMain::About1Click()
{
    AboutBox->exec();
}

void TfrmMain::showContactSheetDialog()
{
    if (!state_.VideoOpen)
        return;
    // The dialog is made once, on first use, with the window as parent, and is reused after that.
    if (!contactSheetDialog_)
        contactSheetDialog_ = new app::ContactSheetDialog(this);
    // Each run gets its own copy of the user's watermark.
    auto watermark = std::make_shared<TWatermark>();
    watermark->CopyFrom(UserWatermark());
    watermark->View = nullptr;  // the snapshot view belongs to this thread
    // Each run passes the open file, the session's settings, the deinterlace choice and the sheet
    // style, read afresh from the ini file.
    contactSheetDialog_->run({openedVideoFile_, session_->settings(), std::move(watermark), playback_->Deinterlace(),
                              session::readSheetStyle(*iniFile_)});
}
