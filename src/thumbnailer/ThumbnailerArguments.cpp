/*
 * Turns the thumbnailer's command line into a size, a local input path and an output name, or into
 * a one-line reason it cannot be used. ParseThumbnailerArguments first sorts the arguments into a
 * size text and file names. It then checks, in order, that a size was given, that there are
 * exactly two names, that the size is in range (parseSize) and that the input is local
 * (LocalPathOf). The first problem found is the one reported.
 */
#include "thumbnailer/ThumbnailerArguments.h"

#include "platform/PathBytes.h"

#include <QUrl>

namespace {

std::variant<int, QString> parseSize(const QString& text)
{
    bool ok = false;
    const int size = text.toInt(&ok);
    // toInt fails on "" or "12px", so ok is false; "4097" parses but is above the bound. Either
    // way the message is returned instead of a number.
    if (!ok || size < 1 || size > kMaxThumbnailerSize)
        return QStringLiteral("the size must be a whole number from 1 to %1, not \"%2\"")
            .arg(kMaxThumbnailerSize)
            .arg(text);
    return size;
}

}  // namespace

QString LocalPathOf(const QString& pathOrUri)
{
    // Text without "://" is returned unchanged as a path, even a relative one.
    if (!pathOrUri.contains(QStringLiteral("://")))
        return pathOrUri;
    const QUrl url(pathOrUri, QUrl::StrictMode);
    const bool local = url.isValid() && url.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) == 0 &&
                       (url.host().isEmpty() || url.host() == QStringLiteral("localhost"));
    if (!local)
        return QString();
    // Decoded here rather than by QUrl, which would turn escaped bytes that are not UTF-8 into
    // replacement characters.
    return platform::pathFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

std::variant<ThumbnailerArguments, QString> ParseThumbnailerArguments(const QStringList& args)
{
    QString sizeText;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Order matters. A bare "-s" takes the next argument, even one starting with '-'. A "-s"
        // given last fails the length test below and is reported as an unknown option. A lone "-"
        // is kept as a file name, and a later size option overwrites an earlier one.
        if (arg == QStringLiteral("-s") && i + 1 < args.size())
            sizeText = args[++i];
        else if (arg.startsWith(QStringLiteral("--size=")))
            sizeText = arg.mid(7);
        else if (arg.startsWith(QStringLiteral("-s")) && arg.size() > 2)
            sizeText = arg.mid(2);
        else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)
            return QStringLiteral("unknown option \"%1\"").arg(arg);
        else
            files << arg;
    }
    if (sizeText.isEmpty())
        return QStringLiteral("no size given (-s SIZE)");
    // For example, "-s 256 a" fails here with "got 1 names", because the size is checked for
    // presence first.
    if (files.size() != 2)
        return QStringLiteral("expected one video and one output file, got %1 names").arg(files.size());
    const std::variant<int, QString> size = parseSize(sizeText);
    if (const QString* reason = std::get_if<QString>(&size))
        return *reason;
    // Only the input goes through LocalPathOf; the output name is kept exactly as given.
    ThumbnailerArguments parsed{std::get<int>(size), LocalPathOf(files[0]), files[1]};
    if (parsed.Input.isEmpty())
        return QStringLiteral("\"%1\" is not a local file").arg(files[0]);
    return parsed;
}

QString ThumbnailerUsage()
{
    return QStringLiteral(
        "Usage: skorrel-thumbnailer -s SIZE INPUT OUTPUT\n"
        "Writes a PNG thumbnail of the video INPUT (a path or a file:// URI) to OUTPUT, at most\n"
        "SIZE x SIZE pixels: a frame from about a tenth of the way in (a later one when that one\n"
        "is black, white or one colour), its black borders trimmed, at the video's display shape.\n"
        "Exit status: 0 written, 1 no thumbnail (nothing is written), 2 unusable arguments.\n");
}
