// The command line on a desktop: a display is there, the settings file is new, and still no window
// is ever made, nothing waits, and the run prints only its own lines.
#include "CommandLineProcessFixture.h"
#include "XServer.h"

namespace {

const QStringList kHint = {QStringLiteral("If no video displays, try changing the Video Mode"),
                           QStringLiteral("Select \"Change Video Mode\" from the tools Menu."), QString(),
                           QStringLiteral("This message will not be displayed again.")};

QStringList linesOf(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = plain.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class CommandLineOnADisplay : public CommandLineProcess {
protected:
    void SetUp() override
    {
        CommandLineProcess::SetUp();
        ASSERT_TRUE(x.running()) << "Xvfb did not start";
        display = x.display();
        settingsFile = path(QStringLiteral("new/Skorrel.ini"));  // no settings yet: the hint is due
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("new")));
    }

    XServer x;
};

TEST_F(CommandLineOnADisplay, FinishesWithItsThumbnailsAndNoWindow)
{
    const Outcome first = run({"-thumbs", "3", video(), path(QStringLiteral("out"))});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(jpegsIn(path(QStringLiteral("out"))), numbered(3, 1));
    EXPECT_EQ(x.windowsCreated(), 0);
    // Its own lines only: the one-time hint, no toolkit or sound-server chatter.
    EXPECT_EQ(linesOf(first.err), kHint);
    EXPECT_EQ(linesOf(first.out).first(), QStringLiteral("Starting..."));
    EXPECT_GT(first.duration(), 9000);

    // The hint was given once: the next run says nothing on standard error.
    const Outcome second = run({"-thumbs", "1", video(), path(QStringLiteral("out"))});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.err, QString());
    EXPECT_EQ(x.windowsCreated(), 0);
}

// A text watermark needs fonts, so that run starts Qt's GUI side, off screen: still no window.
TEST_F(CommandLineOnADisplay, ATextWatermarkDrawsOffScreen)
{
    writeSettings("[Setup]\nShowRenderMessage=0\n[Watermark]\nWatermarkType=1\nWatermarkText=Hello\n");
    const Outcome outcome = run({"-thumbs", "2", video(), path(QStringLiteral("out"))});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.err, QString());
    EXPECT_EQ(jpegsIn(path(QStringLiteral("out"))), numbered(2, 1));
    EXPECT_EQ(x.windowsCreated(), 0);
}

// A contact sheet's texts need fonts too: drawn off screen, no window, nothing said on standard error.
TEST_F(CommandLineOnADisplay, AContactSheetDrawsOffScreen)
{
    writeSettings("[Setup]\nShowRenderMessage=0\n");
    const Outcome outcome = run({"-sheet", "2x2", video(), path(QStringLiteral("out"))});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.err, QString());
    EXPECT_EQ(jpegsIn(path(QStringLiteral("out"))), QStringList{QStringLiteral("clip_sheet.jpg")});
    EXPECT_EQ(x.windowsCreated(), 0);
}

// Without a batch to run the program hands over to the window program, with the arguments.
TEST_F(CommandLineProcess, OpenHandsOverToTheWindowProgram)
{
    const Outcome outcome = run({"--open", video(), "extra"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("Usage: skorrel-window"))) << outcome.err.toStdString();
}

}  // namespace
