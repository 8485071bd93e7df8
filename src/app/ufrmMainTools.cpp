// The main window's inspection tools and its about box.
#include "app/ufrmAbout.h"
#include "app/ufrmMain.h"
#include "media/graphtreeunit.h"
#include "media/uMediaDetails.h"
#include "platform/Dialogs.h"

#include <QStringList>

void TfrmMain::ShowFilters1Click()
{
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
