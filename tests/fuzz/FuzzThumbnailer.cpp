// Fuzzing target: one input is written to a file and goes the way a file manager's video goes
// through the thumbnailer: keyframes only, the poster candidates, the trim and the PNG.
#include "platform/AppError.h"
#include "thumbnailer/VideoThumbnail.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/log.h>
}

namespace {

QString pathFor(const char* what)
{
    return QDir::temp().filePath(QStringLiteral("skorrel-fuzz-thumbnailer-%1.%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(what)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = pathFor("bin");
    const QString output = pathFor("png");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        WriteVideoThumbnail(input, 128, output);
    } catch (const platform::AppError&) {
        // refused: what the file manager hears as exit status 1
    }
    QFile::remove(input);
    QFile::remove(output);
    return 0;
}
