/*
 * Shared helpers: integer command-line options, splitting names and extensions, a strict integer
 * parser that also reads hexadecimal, file-name checks, line-break escaping, breaking a time into
 * hours to milliseconds, file sizes and clamping. tryStrToInt is the parser that GetParamInt,
 * IsInteger and integerIn all rely on, so a change there changes all three.
 */
#include "core/uLibPivex.h"

#include "core/MediaTime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <limits>

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    // A digit beyond the base is rejected: 'a' in base 10 gives 10, which becomes -1.
    return d < base ? d : -1;
}

// Skips a hexadecimal prefix ("$", "x", "X", "0x", "0X") at `i`; returns the number base.
int takeBase(const QString& text, qsizetype& i)
{
    const qsizetype n = text.size();
    // A bare "x" counts as a prefix, so "x1F" reads 31. The prefix comes after the sign, so "-$10"
    // reads -16.
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        ++i;
        return 16;
    }
    if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        i += 2;
        return 16;
    }
    return 10;
}

bool isFileNameChar(QChar c)
{
    static const QString forbidden = QStringLiteral("\"*/:;<=>?\\|");
    const char16_t u = c.unicode();
    // Only a space and printable ASCII outside the forbidden set pass; control and non-ASCII
    // characters fail, while an empty text passes IsValidFileName.
    return u == u' ' || (u >= 0x21 && u <= 0x7E && !forbidden.contains(c));
}

// Start of the file name: after the last slash. A backslash or a colon is part of a name here.
qsizetype fileNameStart(const QString& path)
{
    // Without a slash, lastIndexOf gives -1, so the name starts at 0.
    return path.lastIndexOf(u'/') + 1;
}

const QString escapedLineBreak = QStringLiteral("#$D#$A");
const QString lineBreak = QStringLiteral("\r\n");

}  // namespace

int GetParamInt(const QStringList& args, const QString& name, int defaultValue)
{
    const QString wanted = name.toLower();
    int result = defaultValue;
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        // mid(1) drops the first character whatever it is, so "-jobs" and "/jobs" both match
        // "jobs". A later match overrides an earlier one. A value that is not an integer stops the
        // scan and keeps the last good result. The last argument is never a name because it has no
        // value after it.
        if (args[i].toLower().mid(1) != wanted)
            continue;
        if (!core::tryStrToInt(args[i + 1], result))
            break;
    }
    return result;
}

int GetParamInt(const QString& name, int defaultValue)
{
    // Without an application object there is no command line to read.
    if (QCoreApplication::instance() == nullptr)
        return defaultValue;
    return GetParamInt(QCoreApplication::arguments().mid(1), name, defaultValue);
}

bool SplitAtLast(const QString& text, QChar separator, QString& before, QString& after)
{
    const qsizetype at = text.lastIndexOf(separator);
    if (at < 0) {
        before = text;
        after.clear();
        return false;
    }
    before = text.left(at);
    after = text.mid(at + 1);
    return true;
}

QString GetFileExtLower(const QString& path)
{
    QString before, after;
    // A path without a dot gives an empty extension.
    SplitAtLast(path, u'.', before, after);
    return after.toLower();
}

QString GetFileNameNoExt(const QString& path)
{
    QString before, after;
    // "dir/clip.tar.gz" gives "clip.tar"; a name without a dot comes back whole.
    SplitAtLast(path.mid(fileNameStart(path)), u'.', before, after);
    return before;
}

bool IsInteger(const QString& text)
{
    int ignored = 0;
    return core::tryStrToInt(text, ignored);
}

bool core::tryStrToInt(const QString& text, int& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only leading spaces are skipped: a trailing space, an empty text, a lone sign or a bare
    // prefix all fail.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    const int base = takeBase(text, i);
    if (i == n)
        return false;
    // Hexadecimal is a 32-bit pattern ($FFFFFFFF is -1); decimal must lie in the signed range.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return false;
        magnitude = magnitude * base + d;
        if (magnitude > limit)
            return false;
    }
    const auto bits = static_cast<uint32_t>(magnitude);
    // Negation is done unsigned: "-2147483648" gives bits 0x80000000, which casts to INT_MIN, and
    // "$FFFFFFFF" gives -1.
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}

bool IsValidFileName(const QString& text)
{
    return std::all_of(text.begin(), text.end(), isFileNameChar);
}

QString EscapeLineBreaks(const QString& text)
{
    return QString(text).replace(lineBreak, escapedLineBreak);
}

QString UnescapeLineBreaks(const QString& text)
{
    return QString(text).replace(escapedLineBreak, lineBreak);
}

core::SplitTime SplitRefTime(int64_t mediaTime)
{
    return SplitMilliseconds(media::ToMilliseconds(mediaTime));
}

core::SplitTime SplitMilliseconds(int64_t milliseconds)
{
    core::SplitTime t;
    // Example: 3723004 ms gives 1 h, 2 min, 3 s and 4 ms, which formats as "01:02:03.004".
    t.hours = static_cast<uint16_t>(milliseconds / 3600000);
    int64_t rest = milliseconds % 3600000;
    t.minutes = static_cast<uint16_t>(rest / 60000);
    rest %= 60000;
    t.seconds = static_cast<uint16_t>(rest / 1000);
    t.milliseconds = static_cast<uint16_t>(rest % 1000);
    return t;
}

QString core::formatSplitTime(const core::SplitTime& time)
{
    // %.2d pads to at least two digits; hours above 99 print wider.
    return QString::asprintf("%.2d:%.2d:%.2d.%.3d", time.hours, time.minutes, time.seconds, time.milliseconds);
}

int32_t FileSizeOf(const QString& path)
{
    // Linux paths need no wildcard matching: the path names the file itself.
    const QFileInfo info(path);
    // A hidden file (on Linux, a name starting with '.') gives -1, just like a missing file or a
    // folder.
    if (path.isEmpty() || !info.isFile() || info.isHidden())
        return -1;
    return static_cast<int32_t>(std::min<qint64>(info.size(), std::numeric_limits<int32_t>::max()));
}


int core::clampedValue(std::optional<int> value, int minimum, int maximum, int fallback)
{
    // The 0-means-10000 rule applies before anything else; the fallback itself is returned
    // unclamped.
    if (maximum == 0)
        maximum = 10000;
    if (!value)
        return fallback;
    // The maximum is tested first, so when minimum exceeds maximum, a large value gives the
    // maximum.
    if (*value > maximum)
        return maximum;
    return *value < minimum ? minimum : *value;
}

std::optional<int> core::integerIn(const QString& text)
{
    int value = 0;
    if (!core::tryStrToInt(text, value))
        return std::nullopt;
    return value;
}
