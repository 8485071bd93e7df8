#include "platform/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReplaceFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    static QByteArray read(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

// A link at the name is replaced by a plain file; whatever it pointed at (a file, nothing) stays as it was.
TEST_F(ReplaceFileTest, ALinkAtTheNameIsReplacedNeverFollowed)
{
    const QString outside = path("notes.txt");
    write(outside, "notes");
    struct Case {
        const char* link;
        QString target;
    };
    for (const Case& c : {Case{"toFile.jpg", outside}, Case{"dangling.jpg", path("absent.txt")}}) {
        ASSERT_TRUE(QFile::link(c.target, path(c.link)));
        EXPECT_FALSE(platform::replaceFile(path(c.link), "new"));
        EXPECT_FALSE(QFileInfo(path(c.link)).isSymLink()) << c.link;
        EXPECT_EQ(read(path(c.link)), QByteArray("new")) << c.link;
    }
    EXPECT_EQ(read(outside), QByteArray("notes"));
    EXPECT_FALSE(QFileInfo::exists(path("absent.txt")));
    EXPECT_EQ(entries(), (QStringList{"dangling.jpg", "notes.txt", "toFile.jpg"}));
}

TEST_F(ReplaceFileTest, AnExistingFileKeepsItsPermissions)
{
    const QString file = path("thumb.jpg");
    write(file, "old");
    // 0640: what no umask gives a new file, so only kept permissions pass.
    const auto kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, kept));
    EXPECT_FALSE(platform::replaceFile(file, "new"));
    EXPECT_EQ(read(file), QByteArray("new"));
    const auto ownerGroupOther = kept | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFileInfo(file).permissions() & ownerGroupOther, kept);
}

// Unsynced differs only in not waiting for the disk: the file is still replaced whole, its link
// replaced, its permissions kept, and no temporary file is left.
TEST_F(ReplaceFileTest, AnUnsyncedReplaceIsStillWhole)
{
    const QString file = path("thumb.png");
    write(file, "old");
    const auto kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, kept));
    ASSERT_TRUE(QFile::link(path("elsewhere.png"), path("link.png")));
    for (const QString& target : {file, path("link.png")})
        EXPECT_FALSE(platform::replaceFile(target, "new", platform::Durability::Unsynced)) << target.toStdString();
    EXPECT_EQ(read(file), QByteArray("new"));
    EXPECT_EQ(QFileInfo(file).permissions() & (kept | QFileDevice::ReadOther | QFileDevice::WriteGroup), kept);
    EXPECT_FALSE(QFileInfo(path("link.png")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("elsewhere.png")));
    EXPECT_EQ(entries(), (QStringList{"link.png", "thumb.png"}));
}

// A name at the system's length limit still gets its temporary file beside it.
TEST_F(ReplaceFileTest, ANameAtTheLengthLimitIsWritten)
{
    const QString longest = path(QString(255 - 4, u'n') + QStringLiteral(".jpg"));
    EXPECT_FALSE(platform::replaceFile(longest, "new"));
    EXPECT_EQ(read(longest), QByteArray("new"));
    EXPECT_EQ(entries().size(), 1);
}

// A file where the folder should be, or a folder at the name: the file cannot be created.
TEST_F(ReplaceFileTest, AFileThatCannotBeCreatedLeavesNothingBehind)
{
    write(path("blocker"), "a file");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    for (const QString& target : {path("blocker/thumb.jpg"), path("folder.jpg")}) {
        const std::optional<platform::FileReplaceFailure> failure = platform::replaceFile(target, "x");
        ASSERT_TRUE(failure) << target.toStdString();
        EXPECT_EQ(failure->stage, platform::FileReplaceFailure::Create);
        EXPECT_FALSE(failure->reason.isEmpty());
    }
    EXPECT_EQ(read(path("blocker")), QByteArray("a file"));
    EXPECT_EQ(entries(), (QStringList{"blocker", "folder.jpg"}));
}

}  // namespace
