#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A private-profile (INI) file read and written one value at a time. Section and key names
// compare without regard to case; every write reaches the disk at once (a temporary file in the
// same folder, flushed and renamed into place; a link at the file's name is replaced, not
// followed). A refused write raises platform::AppError("Unable to write to <full path>") and leaves the file
// as it was.
// Text is read back trimmed, without one pair of matching quotes around it, and cut to 2047
// characters; a written text is one line, so it is cut at its first line break (escape line breaks
// with EscapeLineBreaks first). Integers read as decimal, "$" or "0x" hexadecimal, anything else
// gives the default; booleans are integers, non-zero true.
namespace core {

class IniFile {
public:
    explicit IniFile(QString fileName);

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // Between these, writes (and reads) work on the text in memory, and endUpdate writes it in one
    // go: the same content the writes one by one would give, one temporary file, one rename.
    // Both raise the error a write would raise; after a failed endUpdate the file is as it was.
    void beginUpdate();
    void endUpdate();

private:
    std::optional<QByteArray> currentText() const;

    QString fileName_;
    std::optional<QByteArray> pending_;  // the text being updated, while an update lasts
};

// Where Skorrel.ini lives: $SKORREL_INI if set; beside the program when that folder is writable;
// otherwise $XDG_CONFIG_HOME/skorrel/Skorrel.ini (default ~/.config/skorrel/).
QString settingsFilePath();

}  // namespace core
