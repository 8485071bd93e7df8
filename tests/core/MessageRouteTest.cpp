/*
 * Checks that core::routeMessage hands text to whichever core::MessageTarget is current. By
 * default that is a message box captioned with the application display name, which
 * ScopedScriptedDialogs records instead of showing. setMessageRoute swaps in another target,
 * clearMessageRoute drops messages, and RestoreMessageRoute, also run in TearDown, brings the box
 * back.
 */
#include "core/uLibPivex.h"
#include "platform/ScriptedDialogs.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Collects routed texts so a test can check what reached a non-default target.
class RecordingTarget : public core::MessageTarget {
public:
    void showMessageText(const QString& text) override { texts << text; }
    QStringList texts;
};

class MessageRouteTest : public ::testing::Test {
protected:
    // Routes set by one test must not carry over into the next.
    void TearDown() override { RestoreMessageRoute(); }
    platform::ScopedScriptedDialogs dialogs;
};

TEST_F(MessageRouteTest, DefaultRouteShowsAMessageBoxWithTheApplicationTitle)
{
    core::routeMessage("Unable to open the file.");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, platform::ScriptedDialogs::Kind::Message);
    EXPECT_EQ(dialogs.shown()[0].text, "Unable to open the file.");
    EXPECT_EQ(dialogs.shown()[0].caption, QGuiApplication::applicationDisplayName());
    EXPECT_FALSE(dialogs.shown()[0].caption.isEmpty());
}

TEST_F(MessageRouteTest, ARouteSetElsewhereReceivesTheMessagesInsteadOfTheBox)
{
    RecordingTarget worker;
    core::setMessageRoute(&worker);
    EXPECT_EQ(core::currentMessageRoute(), &worker);
    core::routeMessage("one");
    core::routeMessage("two");
    EXPECT_EQ(worker.texts, QStringList({"one", "two"}));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MessageRouteTest, AnEmptyRouteDropsTheMessageAndRestoreBringsTheBoxBack)
{
    core::clearMessageRoute();
    EXPECT_EQ(core::currentMessageRoute(), nullptr);
    core::routeMessage("lost");
    EXPECT_TRUE(dialogs.shown().empty());

    RestoreMessageRoute();
    EXPECT_NE(core::currentMessageRoute(), nullptr);
    core::routeMessage("shown");
    EXPECT_EQ(dialogs.texts(), QStringList{"shown"});
}

// DefaultShowMessage goes straight to the box and bypasses whatever route is set.
TEST_F(MessageRouteTest, DefaultShowMessageAlwaysUsesTheBox)
{
    RecordingTarget worker;
    core::setMessageRoute(&worker);
    DefaultShowMessage("direct");
    EXPECT_EQ(dialogs.texts(), QStringList{"direct"});
    EXPECT_TRUE(worker.texts.isEmpty());
}

}  // namespace
