#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace platform {

enum class Answer { Ok, Yes, No, Cancel };

// Options of an open or save file dialog. The filter uses the "Label|*.a;*.b|Label|*.*" form.
struct FileDialogOptions {
    QString title;
    QString filter;
    QString initialDir;
    QString fileName;
    QString defaultExt;  // without the dot
    bool promptOverwrite = false;
};

// Every modal question of the program goes through this interface, so tests script the answers
// and a headless run never waits on a box nobody can see.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void message(const QString& text, const QString& caption = QString()) = 0;
    virtual Answer askYesNo(const QString& text, const QString& caption = QString()) = 0;
    // The same question with a warning icon: answering Yes changes something on disk.
    virtual Answer warnYesNo(const QString& text, const QString& caption = QString()) = 0;
    virtual Answer askYesNoCancel(const QString& text, const QString& caption = QString()) = 0;
    virtual std::optional<QString> openFile(const FileDialogOptions& options) = 0;
    // Several existing files at once, in the order the dialog gives them; never an empty list.
    virtual std::optional<QStringList> openFiles(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> saveFile(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> browseFolder(const QString& title, const QString& start) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    // An open dialog for a picture file; `options` gives its title, filter and folder.
    virtual std::optional<QString> openPicture(const FileDialogOptions& options) = 0;
};

// The program-wide dialogs in use; never null. Until replaced (the window program puts up Qt's),
// messages go to standard error and questions get the answer that changes nothing.
Dialogs& dialogs();
// Replaces the dialogs in use and returns the previous ones; nullptr restores the first ones.
Dialogs* setDialogs(Dialogs* replacement);

}  // namespace platform
