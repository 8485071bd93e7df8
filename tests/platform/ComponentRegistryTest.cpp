/*
 * Checks the shared registry's case-blind lookup and its replace-on-same-id rule, the id derived
 * from a name, and the lookup from a code address to the file that holds it. Each fixture test
 * clears the single instance before and after, so registrations never carry into another test.
 */
#include "platform/ComponentRegistry.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using platform::ComponentClass;
using platform::ComponentRegistry;

class ComponentRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { registry.clear(); }
    void TearDown() override { registry.clear(); }
    ComponentRegistry& registry = ComponentRegistry::instance();
};

TEST_F(ComponentRegistryTest, FindsClassesWithoutRegardToCase)
{
    registry.registerClass({"{AAAAAAAA-0000-0000-0000-00000000000A}", "Grabber", "/lib/a.so"});
    ASSERT_TRUE(registry.find("{aaaaaaaa-0000-0000-0000-00000000000a}").has_value());
    EXPECT_EQ(registry.find("{aaaaaaaa-0000-0000-0000-00000000000a}")->name, "Grabber");
    EXPECT_FALSE(registry.find("{BBBBBBBB-0000-0000-0000-00000000000B}").has_value());
}

TEST_F(ComponentRegistryTest, RegisteringAgainReplacesAndClearEmpties)
{
    registry.registerClass({"{AAAAAAAA-0000-0000-0000-00000000000A}", "Old", "/lib/old.so"});
    registry.registerClass({"{BBBBBBBB-0000-0000-0000-00000000000B}", "Other", "/lib/b.so"});
    // The same id in lower case replaces the first entry instead of adding a third, so all() still
    // holds two.
    registry.registerClass({"{aaaaaaaa-0000-0000-0000-00000000000a}", "New", "/lib/new.so"});
    ASSERT_EQ(registry.all().size(), 2u);
    EXPECT_EQ(registry.find("{AAAAAAAA-0000-0000-0000-00000000000A}")->libraryPath, "/lib/new.so");
    registry.clear();
    EXPECT_TRUE(registry.all().empty());
}

TEST(ClassIdFromNameTest, StableUpperCaseIdsInBraces)
{
    // Upper-case hex in braces, with a version digit of 5 and a variant digit of 8, 9, A or B: the
    // layout of a version-5, name-based UUID.
    const QRegularExpression form("^\\{[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$");
    const QString id = platform::classIdFromName("h264");
    EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(platform::classIdFromName("h264"), id);
    EXPECT_NE(platform::classIdFromName("hevc"), id);
    // The name's case matters: "H264" and "h264" give different ids.
    EXPECT_NE(platform::classIdFromName("H264"), id);
    // Pinned: ids handed out once must never change between versions.
    EXPECT_EQ(platform::classIdFromName("matroska,webm").toStdString(), "{4D4482B4-47B2-5A51-BF5A-5E08B5380D69}");
}

int functionInThisProgram()
{
    return 42;
}

TEST(LibraryPathOfTest, NamesTheSharedObjectOrProgramHoldingAnAddress)
{
    // The test expects dlsym's address to map to an absolute path naming the C library.
    const QString libc = platform::libraryPathOf(reinterpret_cast<const void*>(&dlsym));
    EXPECT_TRUE(libc.startsWith('/')) << libc.toStdString();
    EXPECT_TRUE(libc.contains("libc.so")) << libc.toStdString();
    // A function defined in this test maps to the test program's own file.
    EXPECT_EQ(platform::libraryPathOf(reinterpret_cast<const void*>(&functionInThisProgram)),
              QCoreApplication::applicationFilePath());
    int onTheStack = 0;
    // A stack address lies in no loaded file, so the answer is an empty string, as it is for null.
    EXPECT_EQ(platform::libraryPathOf(&onTheStack), QString());
    EXPECT_EQ(platform::libraryPathOf(nullptr), QString());
}

}  // namespace
