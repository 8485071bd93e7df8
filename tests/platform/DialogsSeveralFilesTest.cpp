// The open dialog for several files and the question shown with a warning icon.
#include "platform/QtDialogs.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

using platform::Answer;
using platform::ScriptedDialogs;
using Kind = platform::ScriptedDialogs::Kind;

// Each kind of dialog answers from its own queue: openFiles takes its answers in order, with a
// queued nullopt counting as a cancel, while openFile draws from a separate queue. Every call,
// answered or not, is recorded with its kind and options.
TEST(ScriptedDialogsTest, SeveralFilesAndWarningsAreRecordedAndAnsweredInOrder)
{
    ScriptedDialogs d;
    d.queueOpenFiles(QStringList{"/v/b.avi", "/v/a.avi"});
    d.queueOpenFiles(std::nullopt);
    d.queueOpenFile(QString("/v/single.avi"));
    d.queueAnswer(Answer::Yes);
    platform::FileDialogOptions options;
    options.filter = "Videos|*.avi";

    EXPECT_EQ(d.openFiles(options), QStringList({"/v/b.avi", "/v/a.avi"})) << "in the order given";
    EXPECT_EQ(d.openFiles(options), std::nullopt);
    EXPECT_EQ(d.openFiles(options), std::nullopt) << "nothing queued: cancelled";
    EXPECT_EQ(d.openFile({}), "/v/single.avi") << "the one-file dialog keeps its own queue";
    EXPECT_EQ(d.warnYesNo("Create it?"), Answer::Yes);
    // The answer queue is empty after the one queued Yes, so the warning falls back to No.
    EXPECT_EQ(d.warnYesNo("Create it?"), Answer::No) << "nothing queued: the choice that changes nothing";

    // Six records for six calls, the unanswered ones included.
    const std::vector<Kind> kinds = {Kind::OpenFiles, Kind::OpenFiles, Kind::OpenFiles, Kind::OpenFile,
                                     Kind::WarningYesNo, Kind::WarningYesNo};
    ASSERT_EQ(d.shown().size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(d.shown()[i].kind, kinds[i]) << i;
    EXPECT_EQ(d.shown()[0].options.filter, "Videos|*.avi");
    // Only the two warning questions give texts; the file dialogs add none.
    EXPECT_EQ(d.texts(), QStringList({"Create it?", "Create it?"}));
}

TEST(QtDialogsTest, HeadlessSeveralFilesAndWarningsChangeNothing)
{
    // Requires a run without a display, where QtDialogs shows no window.
    ASSERT_TRUE(platform::isHeadless());
    platform::QtDialogs d;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(d.warnYesNo("Directory does not exist: /x\nDo you wish to create it?"), Answer::No);
    EXPECT_EQ(d.openFiles({}), std::nullopt);
    // The warning goes to standard error word for word plus a newline, with no caption before it;
    // openFiles writes nothing there.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Directory does not exist: /x\nDo you wish to create it?\n");
}

}  // namespace
