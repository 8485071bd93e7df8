// What one run over many videos may write, and what it must leave alone: each case sets up a folder,
// runs the built skorrel once, and checks the exit status, the message and every file byte for byte.
#include "CommandLineProcessFixture.h"

#include <QFileInfo>
#include <QMap>
#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Files = QMap<QString, QByteArray>;

// Every file under `root` (hidden ones included) with its bytes.
Files filesUnder(const QString& root)
{
    Files files;
    QDir base(root);
    const auto filters = QDir::Files | QDir::Hidden | QDir::System;
    for (const QFileInfo& info : base.entryInfoList(filters | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir() && !info.isSymLink()) {
            for (auto [name, bytes] : filesUnder(info.filePath()).asKeyValueRange())
                files.insert(info.fileName() + QLatin1Char('/') + name, bytes);
            continue;
        }
        QFile file(info.filePath());
        files.insert(info.fileName(), info.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<other>"));
    }
    return files;
}

class CommandLineSafety : public CommandLineProcess {
public:
    // A copy of a test clip under the test's folder.
    void clip(const char* fixture, const QString& name)
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(path(name)).path()));
        ASSERT_TRUE(QFile::copy(testenv::fixture(QString::fromLatin1(fixture)), path(name))) << name.toStdString();
    }

    void text(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

protected:
    // The files a run may add, by name; everything else must be as it was.
    void expectOnlyAdded(const Files& before, const QStringList& added)
    {
        Files after = filesUnder(dir.path());
        for (const QString& name : added)
            EXPECT_TRUE(after.remove(name) == 1 && !before.contains(name)) << "not written: " << name.toStdString();
        EXPECT_EQ(after.keys(), before.keys());
        for (auto [name, bytes] : before.asKeyValueRange())
            EXPECT_TRUE(after.value(name) == bytes) << "changed: " << name.toStdString();
    }
};

struct SafetyCase {
    const char* what;
    std::function<void(CommandLineSafety&)> setUp;
    QStringList args;  // relative to the test's folder, where the program runs
    int exitCode;
    QString message;   // on standard error (exit 2) or standard output
    QStringList added;
};

// Names that clash, inputs that would be replaced, last arguments that are no folder, names that are
// no protocol and no template.
TEST_F(CommandLineSafety, NothingIsReplacedThatTheRunDidNotPlan)
{
    const QList<SafetyCase> cases = {
        {"a shorter video's names are a longer one's",
         [](auto& t) { t.clip("divx.avi", "a.avi"), t.clip("letterbox.avi", "a0.avi"); }, {"-ms", "1000", "a.avi", "a0.avi", "out"}, 1,
         "a0.avi: left out: its thumbnail \"%1/out/a01.jpg\" would also be one of \"a.avi\"",
         {"out/a01.jpg", "out/a02.jpg", "out/a03.jpg", "out/a04.jpg", "out/a05.jpg", "out/a06.jpg", "out/a07.jpg", "out/a08.jpg",
          "out/a09.jpg", "out/a10.jpg", "out/a11.jpg"}},
        {"a single thumbnail's name is another's numbered one",
         [](auto& t) { t.clip("divx.avi", "a.avi"), t.clip("size_320x240.avi", "a1.avi"); },
         {"-thumbs", "3", "-skipfront", "6000", "a.avi", "a1.avi", "out"}, 1,
         "a1.avi: left out: its thumbnail \"%1/out/a1.jpg\" would also be one of \"a.avi\"",
         {"out/a1.jpg", "out/a2.jpg", "out/a3.jpg"}},
        {"a later video of the run", [](auto& t) { t.clip("divx.avi", "j/x.avi"), t.clip("colour_mjpeg_full.avi", "j/x1.jpg"); },
         {"-thumbs", "2", "j/x.avi", "j/x1.jpg"}, 1, "\"%1/j/x1.jpg\" is a video of this run; it is not replaced.",
         {"j/x11.jpg", "j/x12.jpg"}},
        {"a mistyped folder", [](auto& t) { t.clip("divx.avi", "of/v.avi"), t.text("of/v1.jpg", "mine"); },
         {"-thumbs", "3", "of/v.avi", "of/outt/"}, 2, "skorrel: no run: \"of/outt/\" is not an existing folder", {}},
        {"a missing folder without its slash", [](auto& t) { t.clip("divx.avi", "of/v.avi"); }, {"-thumbs", "3", "of/v.avi", "of/outt"},
         2, "skorrel: no run: \"of/outt\" is neither an existing video file nor an existing folder", {}},
        {"a text file", [](auto& t) { t.clip("divx.avi", "of/v.avi"), t.text("of/notes.txt", "my notes"); },
         {"-thumbs", "3", "of/v.avi", "of/notes.txt"}, 2, "skorrel: no run: \"of/notes.txt\" has no playable length", {}},
        {"a device", [](auto& t) { t.clip("divx.avi", "of/v.avi"); }, {"-thumbs", "3", "of/v.avi", "/dev/null"}, 2,
         "skorrel: no run: \"/dev/null\" is not a file", {}},
        {"a name FFmpeg would read as a protocol", [](auto& t) { t.clip("divx.avi", "pipe:0"); }, {"-thumbs", "2", "pipe:0"}, 0,
         "Creating Thumbnail: pipe:01.jpg", {"pipe:01.jpg", "pipe:02.jpg"}},
        {"a name with colons", [](auto& t) { t.clip("divx.avi", "2024-01-05T12:30:00.avi"); }, {"-thumbs", "1", "2024-01-05T12:30:00.avi"},
         0, "Creating Thumbnail: 2024-01-05T12:30:00.jpg", {"2024-01-05T12:30:00.jpg"}},
        {"a name with a star", [](auto& t) { t.clip("divx.avi", "star*?[x].avi"); }, {"-thumbs", "2", "star*?[x].avi"}, 0,
         "Creating Thumbnail: star*?[x]1.jpg", {"star*?[x]1.jpg", "star*?[x]2.jpg"}},
        {"a name with a backslash", [](auto& t) { t.clip("divx.avi", "back\\slash.avi"); }, {"-thumbs", "2", "back\\slash.avi"}, 0,
         "Creating Thumbnail: back\\slash1.jpg", {"back\\slash1.jpg", "back\\slash2.jpg"}},
    };
    writeSettings("[Setup]\nTrimthumb=0\nCropthumb=0\nShowRenderMessage=0\n");  // a run then writes no setting
    for (const SafetyCase& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path(QStringLiteral("out"))).removeRecursively();
        for (const QString& name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (name != QLatin1String("Skorrel.ini"))
                QFileInfo(path(name)).isDir() ? void(QDir(path(name)).removeRecursively()) : void(QFile::remove(path(name)));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
        c.setUp(*this);
        const Files before = filesUnder(dir.path());
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.out.toStdString() << outcome.err.toStdString();
        const QString message = c.message.contains(QStringLiteral("%1")) ? c.message.arg(QDir(dir.path()).canonicalPath()) : c.message;
        EXPECT_TRUE((c.exitCode == 2 ? outcome.err : outcome.out).contains(message))
            << "wanted: " << message.toStdString() << "\nout: " << outcome.out.toStdString() << "\nerr: " << outcome.err.toStdString();
        expectOnlyAdded(before, c.added);
    }
}

// A pipe is refused before anything opens it, whatever waits on its other end.
TEST_F(CommandLineSafety, APipeIsRefusedNotWaitedOn)
{
    const QString fifo = path(QStringLiteral("pipe.avi"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Outcome last = run({"-thumbs", "2", video(), fifo});
    EXPECT_EQ(last.exitCode, 2);
    EXPECT_TRUE(last.err.contains(QStringLiteral("\"%1\" is not a file").arg(fifo))) << last.err.toStdString();
    const Outcome middle = run({"-thumbs", "2", fifo, video(), path(QStringLiteral("out"))});
    EXPECT_EQ(middle.exitCode, 1);
    EXPECT_EQ(jpegsIn(path(QStringLiteral("out"))), numbered(2, 1));
}

// A file its owner made read-only is not replaced behind their back: the rename would go around the
// permission, so the run checks it as a write in place would. Run as an unprivileged user, since root
// may write anything.
TEST_F(CommandLineSafety, AReadOnlyFileIsNotReplacedForAnOrdinaryUser)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    for (const char* folder : {"v", "out"})
        ASSERT_EQ(::chmod(QFile::encodeName(path(QString::fromLatin1(folder))).constData(), 0777), 0);
    text(QStringLiteral("out/clip1.jpg"), "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("out/clip1.jpg"))).constData(), 0444), 0);
    writeSettings("[Setup]\nShowRenderMessage=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(ini()).constData(), 0444), 0);
    const Files before = filesUnder(dir.path());

    const QStringList asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups", testenv::skorrelBinary()};
    const Outcome readOnlyThumb = runProgram(QStringLiteral("setpriv"), asNobody + QStringList{"-thumbs", "2", video(), path("out")});
    EXPECT_EQ(readOnlyThumb.exitCode, 1) << readOnlyThumb.err.toStdString();
    EXPECT_TRUE(readOnlyThumb.out.contains(QStringLiteral("left out: Unable to write to %1/out/clip1.jpg").arg(QDir(dir.path()).canonicalPath())))
        << readOnlyThumb.out.toStdString();
    expectOnlyAdded(before, {});

    const Outcome readOnlySettings = runProgram(QStringLiteral("setpriv"), asNobody + QStringList{"-thumbs", "1", video()});
    EXPECT_EQ(readOnlySettings.exitCode, 0) << "the thumbnails were made: " << readOnlySettings.err.toStdString();
    EXPECT_TRUE(readOnlySettings.err.contains(QStringLiteral("skorrel: warning: Unable to write to ") + ini()))
        << readOnlySettings.err.toStdString();
    expectOnlyAdded(before, {"v/clip.jpg"});
}

// A signal the program can catch ends the run between thumbnails: no temporary file is left, the
// settings file is whole, the status tells which signal it was.
TEST_F(CommandLineSafety, ASignalStopsTheRunBetweenThumbnails)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QDir(path(QStringLiteral("out"))).removeRecursively();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
        writeSettings("[Setup]\nTrimthumb=0\nCropthumb=0\n");
        QProcess process;
        ASSERT_TRUE(startUntil(process, {"-thumbs", "250", video(), path(QStringLiteral("out"))}, "Creating Thumbnail"));
        ASSERT_EQ(::kill(pid_t(process.processId()), signal), 0);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 128 + signal);
        const QStringList left = QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden);
        EXPECT_FALSE(left.isEmpty());
        EXPECT_LT(left.size(), 250);
        for (const QString& name : left)
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << "a temporary file is left: " << name.toStdString();
        QFile settings(ini());
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_TRUE(settings.readAll().startsWith("[Setup]"));
    }
}

}  // namespace

namespace {

// Four seconds of pictures in ten of sound: the thumbnails up to the last picture are made, and the
// line says where the pictures end, not that the file cannot seek.
TEST_F(CommandLineSafety, AVideoTrackShorterThanItsSoundSaysWhereItEnds)
{
    clip("short_video_track.mp4", QStringLiteral("v/short.mp4"));
    const Outcome outcome = run({"-thumbs", "5", path(QStringLiteral("v/short.mp4")), path(QStringLiteral("out"))});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("short.mp4: The video ends at 4000 ms; the thumbnails after it were not made.\n")))
        << outcome.out.toStdString();
    EXPECT_FALSE(outcome.out.contains(QStringLiteral("seekable")));
    EXPECT_EQ(jpegsIn(path(QStringLiteral("out"))), (QStringList{"short1.jpg", "short2.jpg"}));
}

}  // namespace
