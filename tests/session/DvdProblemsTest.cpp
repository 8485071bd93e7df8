// What a session tells of a DVD that cannot be rendered, each problem in turn with its own text.
#include "core/uLibPivex.h"
#include "session/OpenProblems.h"
#include "session/ThumbnailSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Problem = media::DvdPlayback::Problem;

// Sends every message text to `lines` for as long as it lives: the constructor routes messages
// here and the destructor restores the route.
class ReportedMessages : public TMessageTarget {
public:
    ReportedMessages() { SetMessageRoute(this); }
    ~ReportedMessages() override { RestoreMessageRoute(); }
    void ShowMessageText(const QString& text) override { lines << text; }
    QStringList lines;
};

TEST(DvdProblems, EachProblemHasItsOwnText)
{
    // The comparison is exact, so the carriage returns inside the RenderFailed text must match as
    // well.
    const std::pair<Problem, QString> texts[] = {
        {Problem::VolumeInvalid, "The specified DVD volume to be played does not exist."},
        {Problem::VolumeUnknown, "No DVD volume is specified or isn't found."},
        {Problem::StreamsFailed, "Can't render one or more stream."},
        {Problem::RenderFailed, "Some basic error occurred in building the graph.\r"
                                "Possibilities include the DVD Navigator filter or the video or audio renderer not instantiating,\r"
                                "a trivial connection or pin enumeration failing, or none of the streams rendering."},
        {Problem::DecodersMissing, "There isn't enough hardware or software decoders to decode all streams."},
        {Problem::InvalidArgument, "Invalid Argument."},
    };
    for (const auto& [problem, text] : texts)
        EXPECT_EQ(session::dvdProblemText(problem), text);
}

TEST(DvdProblems, ASessionReportsWhatWentWrongThroughTheMessageRoute)
{
    // Three paths that are not DVDs: a folder named like an IFO file, a VIDEO_TS.IFO that is never
    // created, and a text file with an .ifo name.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ifo")));
    QFile text(dir.filePath(QStringLiteral("notes.ifo")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a DVD\n");
    text.close();
    const std::pair<QString, Problem> cases[] = {
        {dir.filePath(QStringLiteral("folder.ifo")), Problem::InvalidArgument},
        {dir.filePath(QStringLiteral("VIDEO_TS.IFO")), Problem::VolumeInvalid},
        {text.fileName(), Problem::VolumeUnknown},
    };
    for (const auto& [path, problem] : cases) {
        // Built for each case and before the session, so it outlives the session and holds only
        // this case's messages.
        ReportedMessages messages;
        session::ThumbnailSession session;
        // The result of the open is not checked; only the reported text is.
        session.OpenVideoFile(path);
        EXPECT_EQ(messages.lines, QStringList{session::dvdProblemText(problem)}) << path.toStdString();
    }
}

}  // namespace
