// What the built skorrel writes and what it never touches: the video itself, files behind links.
#include "CommandLineProcessFixture.h"

#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {

class CommandLineFiles : public CommandLineProcess {
protected:
    static QByteArray bytesOf(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    static bool isJpeg(const QString& file) { return bytesOf(file).startsWith("\xFF\xD8\xFF"); }
};

// The thumbnail's name is the video's own, or another name of the same file: an error line, the video kept.
TEST_F(CommandLineFiles, TheVideoBeingReadIsNeverReplaced)
{
    ASSERT_TRUE(QFile::rename(video(), path(QStringLiteral("v/clip.jpg"))));
    const QString movie = path(QStringLiteral("v/clip.jpg"));
    const QByteArray original = bytesOf(movie);
    ASSERT_EQ(::link(QFile::encodeName(movie).constData(), QFile::encodeName(path(QStringLiteral("out/clip.jpg"))).constData()), 0);
    for (const QStringList& args : {QStringList{"-thumbs", "1", movie}, QStringList{"-thumbs", "1", movie, path(QStringLiteral("out"))}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("is the video being read; it is not replaced.")))
            << outcome.out.toStdString();
        EXPECT_EQ(bytesOf(movie), original);
    }
    EXPECT_EQ(QDir(path(QStringLiteral("v"))).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.jpg"});
}

// A link at a thumbnail's name is replaced by the thumbnail; what it pointed at stays as it was.
TEST_F(CommandLineFiles, ALinkAtAThumbnailsNameIsReplacedNotFollowed)
{
    const QString notes = path(QStringLiteral("notes.txt"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("my notes");
    file.close();
    ASSERT_TRUE(QFile::link(notes, path(QStringLiteral("out/clip1.jpg"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("created.txt")), path(QStringLiteral("out/clip2.jpg"))));

    const Outcome outcome = run({"-thumbs", "3", video(), path(QStringLiteral("out"))});

    EXPECT_EQ(outcome.exitCode, 0) << outcome.out.toStdString();
    EXPECT_EQ(bytesOf(notes), QByteArray("my notes"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("created.txt"))));
    for (const QString& name : numbered(3, 1)) {
        const QString thumb = path(QStringLiteral("out/") + name);
        EXPECT_FALSE(QFileInfo(thumb).isSymLink()) << name.toStdString();
        EXPECT_TRUE(isJpeg(thumb)) << name.toStdString();
    }
}

// The settings file cannot be written (a file where its folder should be): the run's thumbnails are
// there, the failure is named on standard error as a warning, and the run counts as done.
TEST_F(CommandLineFiles, ASettingsFileThatCannotBeWrittenIsAWarning)
{
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settingsFile = path(QStringLiteral("blocker/Skorrel.ini"));
    const Outcome outcome = run({"-thumbs", "2", video(), path(QStringLiteral("out"))});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("Unable to write to ") + settingsFile)) << outcome.err.toStdString();
    EXPECT_EQ(jpegsIn(path(QStringLiteral("out"))), numbered(2, 1));
}

// A name that is not UTF-8 (Latin-1 "lat\xe9.avi") opens, and the thumbnails beside it carry its bytes.
TEST_F(CommandLineFiles, ANameThatIsNotUtf8KeepsItsBytes)
{
    const QByteArray folder = QFile::encodeName(path(QStringLiteral("v")));
    ASSERT_EQ(::rename(QFile::encodeName(video()).constData(), (folder + "/lat\xe9.avi").constData()), 0);
    // QProcess passes only text: a shell builds the raw argument.
    const QString script = QStringLiteral("exec \"$0\" -thumbs 2 \"$(printf 'v/lat\\351.avi')\"");
    const Outcome outcome = runProgram(QStringLiteral("/bin/sh"), {"-c", script, testenv::skorrelBinary()});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out.toStdString() << outcome.err.toStdString();
    for (const QByteArray& name : {QByteArray("/lat\xe9" "1.jpg"), QByteArray("/lat\xe9" "2.jpg")}) {
        const int fd = ::open((folder + name).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << name.toHex().toStdString();
        char start[3] = {};
        EXPECT_EQ(::read(fd, start, sizeof start), 3);
        ::close(fd);
        EXPECT_EQ(QByteArray(start, 3), QByteArray("\xFF\xD8\xFF"));
    }
}

}  // namespace
