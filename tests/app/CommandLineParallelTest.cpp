// Several videos at once (-j): the files of one at a time, a stop that leaves no partial file, and a
// memory peak that the run's budget holds.
#include "CommandLineProcessFixture.h"
#include "batch/MemoryBudget.h"
#include "fixtures/FramePattern.h"
#include "thumbs/JpegIO.h"

#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Clip {
    const char* fixture;
    const char* name;  // its copy in v/
};

// Codecs and containers with and without B-frames, as a library holds them.
const QList<Clip> kClips = {
    {"divx.avi", "a.avi"},        {"h264.mp4", "b.mp4"},  {"xvid_bframes.avi", "c.avi"},
    {"h264_bframes.mkv", "d.mkv"}, {"wmv2.asf", "e.asf"},
};

class CommandLineParallel : public CommandLineProcess {
protected:
    QStringList copyClips(const QList<Clip>& clips)
    {
        QStringList videos;
        for (const Clip& clip : clips) {
            videos << path(QStringLiteral("v/") + QString::fromLatin1(clip.name));
            if (!QFileInfo::exists(videos.last())) {
                EXPECT_TRUE(QFile::copy(testenv::fixture(QString::fromLatin1(clip.fixture)), videos.last()));
            }
        }
        return videos;
    }

    QString emptyFolder(const QString& name)
    {
        QDir(path(name)).removeRecursively();
        EXPECT_TRUE(QDir(dir.path()).mkpath(name));
        return path(name);
    }

    // The lines a run printed about one video, its output folder written as "out".
    static QStringList linesOf(const Outcome& outcome, const QString& video, const QString& folder)
    {
        const QString base = QFileInfo(video).completeBaseName();
        QStringList lines;
        for (QString line : outcome.out.split(QLatin1Char('\n'))) {
            line.replace(folder, QStringLiteral("out"));
            if (line.contains(QLatin1Char('/') + base))
                lines << line;
        }
        return lines;
    }

    // Peak resident memory of one skorrel run, in bytes, as the kernel measured it for that child.
    int64_t peakBytes(const QStringList& args)
    {
        std::vector<QByteArray> strings = {testenv::skorrelBinary().toLocal8Bit()};
        for (const QString& arg : args)
            strings.push_back(arg.toLocal8Bit());
        std::vector<QByteArray> environment = {"SKORREL_INI=" + ini().toLocal8Bit()};
        for (char** entry = environ; *entry; ++entry) {
            const QByteArray variable(*entry);
            if (!variable.startsWith("SKORREL_INI=") && !variable.startsWith("DISPLAY=")
                && !variable.startsWith("WAYLAND_DISPLAY=") && !variable.startsWith("QT_QPA_PLATFORM="))
                environment.push_back(variable);
        }
        std::vector<char*> argv, envp;
        for (QByteArray& s : strings)
            argv.push_back(s.data());
        for (QByteArray& s : environment)
            envp.push_back(s.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) {
            ADD_FAILURE() << "skorrel did not start";
            return -1;
        }
        int status = 0;
        rusage usage{};
        EXPECT_EQ(wait4(pid, &status, 0, &usage), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args.join(' ').toStdString();
        return int64_t(usage.ru_maxrss) * 1024;
    }
};

// Every file of a run with two videos at once is the file one at a time writes, byte for byte, and
// shows the frame its place asks for; each video's lines and the exit status are the same.
TEST_F(CommandLineParallel, TwoAtOnceWriteTheFilesOfOneAtATime)
{
    const QStringList videos = copyClips(kClips);
    Outcome outcomes[2];
    QString folders[2];
    for (int jobs : {1, 2}) {
        folders[jobs - 1] = emptyFolder(QStringLiteral("out%1").arg(jobs));
        outcomes[jobs - 1] = run(QStringList{"-j", QString::number(jobs), "-thumbs", "6"} + videos + QStringList{folders[jobs - 1]});
        EXPECT_EQ(outcomes[jobs - 1].exitCode, 0) << outcomes[jobs - 1].out.toStdString() << outcomes[jobs - 1].err.toStdString();
    }
    const QStringList files = jpegsIn(folders[0]);
    ASSERT_EQ(files.size(), 6 * videos.size());
    ASSERT_EQ(jpegsIn(folders[1]), files);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile one(folders[0] + QLatin1Char('/') + name), two(folders[1] + QLatin1Char('/') + name);
        ASSERT_TRUE(one.open(QIODevice::ReadOnly) && two.open(QIODevice::ReadOnly));
        EXPECT_TRUE(one.readAll() == two.readAll());
    }
    // "Duration: <ms> ms" in the order of the videos, for both runs.
    const QRegularExpression durationLine(QStringLiteral("Duration: (\\d+) ms"));
    QList<int64_t> durations;
    for (auto it = durationLine.globalMatch(outcomes[1].out); it.hasNext();)
        durations << it.next().captured(1).toLongLong();
    ASSERT_EQ(durations.size(), videos.size());
    for (qsizetype v = 0; v < videos.size(); ++v) {
        SCOPED_TRACE(videos[v].toStdString());
        EXPECT_EQ(linesOf(outcomes[1], videos[v], folders[1]), linesOf(outcomes[0], videos[v], folders[0]));
        const int64_t step = durations[v] / 5;
        for (int n = 1; n <= 6; ++n) {
            const int64_t position = std::min((n - 1) * step, durations[v] - 100);
            const QString thumb = QStringLiteral("%1/%2%3.jpg").arg(folders[1], QFileInfo(videos[v]).completeBaseName()).arg(n);
            EXPECT_EQ(framepattern::readFrameNumber(thumbs::readJpeg(thumb)), position * 25 / 1000) << "thumbnail " << n;
        }
    }
}

// A signal while two videos are made at once stops both between thumbnails: every file left is a
// whole JPEG under its own name, and no temporary file stays behind.
TEST_F(CommandLineParallel, AStopWhileTwoRunLeavesOnlyWholeFiles)
{
    const QStringList videos = copyClips({kClips[0], kClips[1]});
    const QString out = emptyFolder(QStringLiteral("out"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SKORREL_INI"), ini());
    process.setProcessEnvironment(env);
    process.start(testenv::skorrelBinary(), QStringList{"-j", "2", "-thumbs", "240"} + videos + QStringList{out});
    // Both videos are under way once each has begun a thumbnail.
    QByteArray printed;
    while (!(printed.contains("/a001.jpg") && printed.contains("/b001.jpg")) && process.waitForReadyRead(60000))
        printed += process.readAllStandardOutput();
    ASSERT_TRUE(printed.contains("/a001.jpg") && printed.contains("/b001.jpg")) << printed.toStdString();
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 128 + SIGTERM);
    const QStringList left = QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_LT(left.size(), 480);
    for (const QString& name : left) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << "a temporary file is left";
        const QImage thumb = thumbs::readJpeg(out + QLatin1Char('/') + name);
        EXPECT_GE(framepattern::readFrameNumber(thumb), 0) << "not a whole picture";
    }
}

// Two 3840 x 2160 videos among smaller ones, two at a time: each big one runs alone, so the peak of
// the whole run stays within the budget of two videos at once (or a big one's share, when that is
// more) over what a run of one small video holds; two big ones side by side would pass it by far.
TEST_F(CommandLineParallel, BigPicturesAmongSmallOnesStayWithinTheBudget)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own memory would be counted";
#endif
    QStringList smalls;
    for (const char* name : {"s1.avi", "s2.avi", "s3.avi"})
        smalls << copyClips({{"size_1280x720.avi", name}});
    const QStringList bigs = copyClips({{"h264_3840x2160.mp4", "big1.mp4"}, {"h264_3840x2160.mp4", "big2.mp4"}});
    const QString out = emptyFolder(QStringLiteral("out"));
    const int64_t oneSmall = peakBytes({"-j", "1", "-thumbs", "4", smalls[0], out});
    const int64_t mixed = peakBytes({"-j", "2", "-thumbs", "4", smalls[0], bigs[0], smalls[1], bigs[1], smalls[2], out});
    const int64_t budget = std::max(batch::MemoryBudget::forSessions(2), batch::MemoryBudget::costOf(QSize(3840, 2160)));
    EXPECT_LE(mixed, oneSmall + budget)
        << "peak " << (mixed >> 20) << " MB, one small video " << (oneSmall >> 20) << " MB";
    EXPECT_EQ(jpegsIn(out).size(), 20);
}

}  // namespace
