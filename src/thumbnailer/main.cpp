#include "platform/AppError.h"
#include "platform/PathBytes.h"
#include "thumbnailer/ThumbnailerArguments.h"
#include "thumbnailer/VideoThumbnail.h"

#include <cstdio>

extern "C" {
#include <libavutil/log.h>
}

// Called by file managers for every video they show: no window, no display, no settings file.
int main(int argc, char** argv)
{
    // The decoder's own warnings about a damaged stream mean nothing to a file manager; the
    // reason a thumbnail could not be made is printed below.
    av_log_set_level(AV_LOG_FATAL);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << platform::pathFromBytes(argv[i]);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(qPrintable(ThumbnailerUsage()), stdout);
        return 0;
    }
    const std::variant<ThumbnailerArguments, QString> parsed = ParseThumbnailerArguments(args);
    if (const QString* reason = std::get_if<QString>(&parsed)) {
        std::fprintf(stderr, "skorrel-thumbnailer: %s\n%s", qPrintable(*reason), qPrintable(ThumbnailerUsage()));
        return 2;
    }
    const ThumbnailerArguments& request = std::get<ThumbnailerArguments>(parsed);
    try {
        WriteVideoThumbnail(request.Input, request.Size, request.Output);
    } catch (const platform::AppError& error) {
        std::fprintf(stderr, "skorrel-thumbnailer: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
