#pragma once

#include "platform/Dialogs.h"

namespace platform {

// Writes what cannot be shown in a window, so the text is not lost: "caption: text" on a line.
void writeToStandardError(const QString& caption, const QString& text);

// The dialogs of a run with no window: a message is written to standard error, and every question
// counts as answered with the choice that changes nothing (No, no file). Nothing waits.
class StandardErrorDialogs : public Dialogs {
public:
    void message(const QString& text, const QString& caption = QString()) override;
    Answer askYesNo(const QString& text, const QString& caption = QString()) override;
    Answer warnYesNo(const QString& text, const QString& caption = QString()) override;
    Answer askYesNoCancel(const QString& text, const QString& caption = QString()) override;
    std::optional<QString> openFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<QStringList> openFiles(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> browseFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<QString> openPicture(const FileDialogOptions&) override { return std::nullopt; }
};

}  // namespace platform
