#include "core/IniFile.h"

#include "core/IniText.h"
#include "core/uLibPivex.h"
#include "platform/AppError.h"
#include "platform/DevLog.h"
#include "platform/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {

// Text values are read through a buffer of 2048 characters, terminating zero included.
constexpr qsizetype maxValueChars = 2047;
constexpr qint64 maxFileBytes = qint64(64) << 20;

QString fullPath(const QString& fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

[[noreturn]] void refuseWrite(const QString& fileName, const QString& reason)
{
    qCDebug(lcSkorrel) << "Settings write refused:" << fileName << reason;
    throw platform::AppError(QStringLiteral("Unable to write to %1").arg(fullPath(fileName)));
}

// Reads the whole file; a missing file is empty. Nothing when it exists but cannot be read, or is
// far too big to be a settings file (it is then neither loaded into memory nor rewritten).
std::optional<QByteArray> readText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return QByteArray();
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > maxFileBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// UTF-8; a value that is not valid UTF-8 (a file from an older, 8-bit world) is read as Latin-1.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The first bytes of a UTF-8 text, never cutting a character in two.
QByteArray utf8Prefix(const QByteArray& bytes, qsizetype maxBytes)
{
    if (bytes.size() <= maxBytes)
        return bytes;
    qsizetype cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

bool quoted(const QByteArray& value)
{
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

// The profile functions drop one pair of matching quotes around a value: "a b" and 'a b' read a b.
QByteArray unquoted(const QByteArray& value)
{
    return quoted(value) ? value.mid(1, value.size() - 2) : value;
}

// A value that is itself quoted gets one more pair, so it reads back whole.
QByteArray quotedForReading(const QByteArray& value)
{
    return quoted(value) ? '"' + value + '"' : value;
}

QString limited(QString text)
{
    if (text.size() <= maxValueChars)
        return text;
    text.truncate(maxValueChars);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

// A value is one line: a line break would end the key's line and start a line of its own.
QByteArray oneLine(const QString& value)
{
    const auto it = std::find_if(value.begin(), value.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    if (it == value.end())
        return value.toUtf8();
    const qsizetype lineBreak = it - value.begin();
    qCDebug(lcSkorrel) << "Settings value cut at its first line break:" << value.left(40);
    return value.left(lineBreak).toUtf8();
}

}  // namespace

core::IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

QString core::IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::optional<QByteArray> text = currentText();
    if (!text)
        return defaultValue;
    const std::optional<QByteArray> value = initext::findValue(*text, section, key);
    if (!value)
        return defaultValue;
    // Decoding more than the limit can return would only cost time on a huge line.
    return limited(decode(utf8Prefix(unquoted(*value), maxValueChars * 4)));
}

int core::IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = defaultValue;
    return core::tryStrToInt(readString(section, key, QString()), value) ? value : defaultValue;
}

bool core::IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void core::IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (pending_) {
        *pending_ = initext::withValue(*pending_, section, key, quotedForReading(oneLine(value)));
        return;
    }
    beginUpdate();
    writeString(section, key, value);
    endUpdate();
}

void core::IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void core::IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void core::IniFile::beginUpdate()
{
    pending_ = readText(fileName_);
    if (!pending_)
        refuseWrite(fileName_, QStringLiteral("cannot read the file as it is"));
}

void core::IniFile::endUpdate()
{
    if (!pending_)
        return;
    const QByteArray text = *pending_;
    pending_.reset();
    if (const std::optional<platform::FileReplaceFailure> failure = platform::replaceFile(fileName_, text))
        refuseWrite(fileName_, failure->reason);
}

std::optional<QByteArray> core::IniFile::currentText() const
{
    return pending_ ? pending_ : readText(fileName_);
}
