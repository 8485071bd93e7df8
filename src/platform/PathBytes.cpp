/*
 * Maps path bytes to QString and back without loss, and uses the byte form for stat and mkdir.
 * pathFromBytes escapes each byte that validSequence does not accept as the start of UTF-8.
 * pathBytes undoes those escapes and encodes the rest as UTF-8.
 */
#include "platform/PathBytes.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Only bytes 0x80 to 0xFF are ever escaped, so escapes lie in U+DC80 to U+DCFF. ASCII is always
// copied as it is.
constexpr char16_t kEscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at `at` and its code point; 0 when there is none.
int validSequence(const QByteArray& bytes, qsizetype at, char32_t& codePoint)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Overlong forms, values above U+10FFFF and encoded surrogates are refused, so a lone
    // surrogate in a decoded path can only come from an escape.
    return codePoint < minimum || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

QString platform::pathFromBytes(const QByteArray& bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        char32_t codePoint = 0;
        if (lead < 0x80) {
            path += QChar(lead);
            ++at;
        } else if (const int length = validSequence(bytes, at, codePoint)) {
            path += QString::fromUcs4(&codePoint, 1);
            at += length;
        } else {
            path += QChar(char16_t(kEscapeBase + lead));
            ++at;
        }
    }
    return path;
}

QByteArray platform::pathBytes(const QString& path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        const bool escaped = c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
        // A surrogate pair is encoded together as one four-byte sequence and its low half is
        // skipped, even when that half lies in the escape range.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < path.size() && path[i + 1].isLowSurrogate();
        if (escaped)
            bytes += char(c - kEscapeBase);
        else
            bytes += QStringView(path).mid(i, pair ? 2 : 1).toUtf8();
        i += pair ? 1 : 0;
    }
    return bytes;
}

platform::PathKind platform::kindOfPath(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(platform::pathBytes(path).constData(), &st) != 0)
        return platform::PathKind::Missing;
    if (S_ISREG(st.st_mode))
        return platform::PathKind::File;
    return S_ISDIR(st.st_mode) ? platform::PathKind::Folder : platform::PathKind::Other;
}

bool platform::makeFolders(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = platform::pathBytes(path);
    // Each prefix that ends before a separator is a parent folder, made in order from the root.
    for (qsizetype end = 1; end <= bytes.size(); ++end) {
        // Example: "/a/b" makes "/a" and then "/a/b"; the root alone is never made. EEXIST is
        // accepted, so a file already at the full path is caught only by the final check.
        if (end < bytes.size() && bytes[end] != '/')
            continue;
        const QByteArray prefix = bytes.left(end);
        if (::mkdir(prefix.constData(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return platform::kindOfPath(path) == platform::PathKind::Folder;
}
