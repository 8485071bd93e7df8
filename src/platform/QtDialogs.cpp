/*
 * Puts up Qt's standard dialogs over the active window, or none at all when isHeadless finds no
 * one to see them. Questions share askButtons, which maps the pressed button to an Answer. The
 * file dialogs share runFileDialog, which turns FileDialogOptions into a QFileDialog; openFile and
 * saveFile keep only the first name it returns. A cancelled or headless dialog gives an empty
 * optional.
 */
#include "platform/QtDialogs.h"

#include "platform/FileFilter.h"
#include "platform/FontDialog.h"
#include "platform/StandardErrorDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QStringList>

namespace platform {

namespace {

QWidget* parentWindow()
{
    // May be null, and the dialog is then a window of its own.
    return QApplication::activeWindow();
}

// When headless, the question goes to standard error and `unanswered` is returned. The same
// happens for any result other than Yes, No or Cancel, such as a box closed without pressing a
// button.
Answer askButtons(const QString& text, const QString& caption, QMessageBox::StandardButtons buttons,
                  Answer unanswered, QMessageBox::Icon icon = QMessageBox::Question)
{
    if (isHeadless()) {
        writeToStandardError(caption, text);
        return unanswered;
    }
    QMessageBox box(icon, caption, text, buttons, parentWindow());
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return unanswered;
    }
}

// Example: initialDir "/home/u/Videos" and fileName "clip.mp4" give "/home/u/Videos/clip.mp4". An
// absolute file name, or one with no folder, is used as it is, and with no file name the dialog
// starts in the folder.
QString startPath(const FileDialogOptions& options)
{
    if (options.fileName.isEmpty())
        return options.initialDir;
    if (options.initialDir.isEmpty() || QDir::isAbsolutePath(options.fileName))
        return options.fileName;
    return QDir(options.initialDir).filePath(options.fileName);
}

std::optional<QStringList> runFileDialog(const FileDialogOptions& options, QFileDialog::FileMode fileMode)
{
    if (isHeadless())
        return std::nullopt;
    QFileDialog dialog(parentWindow(), options.title, startPath(options), toQtNameFilter(options.filter));
    // Only AnyFile, used by saveFile, opens in save mode; the other modes open existing files.
    dialog.setAcceptMode(fileMode == QFileDialog::AnyFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(fileMode);
    dialog.setDefaultSuffix(options.defaultExt);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.promptOverwrite);
    // An empty selection counts as cancelled, so firstFile never takes the first item of an empty
    // list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> firstFile(const std::optional<QStringList>& files)
{
    if (!files)
        return std::nullopt;
    return files->constFirst();
}

}  // namespace

bool isHeadless()
{
    // Also true when there is no application object, since qobject_cast of null gives null.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void QtDialogs::message(const QString& text, const QString& caption)
{
    if (isHeadless()) {
        writeToStandardError(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parentWindow());
    box.exec();
}

Answer QtDialogs::askYesNo(const QString& text, const QString& caption)
{
    return askButtons(text, caption, QMessageBox::Yes | QMessageBox::No, Answer::No);
}

Answer QtDialogs::warnYesNo(const QString& text, const QString& caption)
{
    return askButtons(text, caption, QMessageBox::Yes | QMessageBox::No, Answer::No, QMessageBox::Warning);
}

Answer QtDialogs::askYesNoCancel(const QString& text, const QString& caption)
{
    // Unanswered it is No: a Cancel may end what the question is part of.
    return askButtons(text, caption, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Answer::No);
}

std::optional<QString> QtDialogs::openFile(const FileDialogOptions& options)
{
    return firstFile(runFileDialog(options, QFileDialog::ExistingFile));
}

std::optional<QStringList> QtDialogs::openFiles(const FileDialogOptions& options)
{
    return runFileDialog(options, QFileDialog::ExistingFiles);
}

std::optional<QString> QtDialogs::saveFile(const FileDialogOptions& options)
{
    return firstFile(runFileDialog(options, QFileDialog::AnyFile));
}

std::optional<QString> QtDialogs::browseFolder(const QString& title, const QString& start)
{
    if (isHeadless())
        return std::nullopt;
    const QString folder = QFileDialog::getExistingDirectory(parentWindow(), title, start);
    // Qt returns an empty name when the dialog is cancelled.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial)
{
    if (isHeadless())
        return std::nullopt;
    const std::unique_ptr<QFontDialog> dialog = newFontDialog(initial, parentWindow());
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFont();
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial)
{
    if (isHeadless())
        return std::nullopt;
    const QColor color = QColorDialog::getColor(initial, parentWindow());
    // An invalid colour is how Qt reports a cancelled dialog.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

std::optional<QString> QtDialogs::openPicture(const FileDialogOptions& options)
{
    // Pictures are chosen with the same open dialog as any other file.
    return openFile(options);
}

}  // namespace platform
