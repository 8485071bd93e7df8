// Fuzzing target: one input is written to a file and goes the way a user's video goes: the media
// details, the decoder's open, then the streaming thread's first frame and a seek into the middle.
#include "media/MediaDecoder.h"
#include "media/MediaError.h"
#include "media/StreamingThread.h"
#include "media/uMediaDetails.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/log.h>
}

namespace {

using namespace std::chrono_literals;

QString inputPath()
{
    static const QString path = QDir::temp().filePath(QStringLiteral("skorrel-fuzz-%1.bin").arg(QCoreApplication::applicationPid()));
    return path;
}

void playSome(const QString& path)
{
    std::unique_ptr<media::MediaDecoder> decoder;
    try {
        decoder = media::MediaDecoder::open(path, {}, media::AudioFormat{});
    } catch (const media::EMediaError&) {
        return;  // refused: what a user sees as the open's error
    }
    const media::MediaTime middle = decoder->duration() / 2;
    media::StreamingThread thread(std::move(decoder), media::PictureOptions{});
    const uint64_t first = thread.post(media::StreamingThread::Command::Seek, 0);
    thread.waitDone(first, 60s);
    const uint64_t seek = thread.post(media::StreamingThread::Command::Seek, middle);
    thread.waitDone(seek, 60s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = inputPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    GetMediaDetails(path);
    playSome(path);
    QFile::remove(path);
    return 0;
}
