/*
 * Stands in for the platform dialogs in tests. Each call appends a Shown entry through record,
 * which then calls onShown, and only after that takes the answer from the matching queue. The
 * three yes/no questions share one answer queue, so answers are used in the order the questions
 * come, whatever their kind. Each other dialog kind has a queue of its own, and an empty queue
 * gives the default passed to next.
 */
#include "platform/ScriptedDialogs.h"

namespace platform {

namespace {

// The next scripted value, or `unanswered` when the test queued none.
template <typename T>
T next(std::deque<T>& queue, T unanswered)
{
    // With nothing queued, the default is returned and the queue stays empty, so later calls get
    // the default too.
    if (queue.empty())
        return unanswered;
    const T value = queue.front();
    queue.pop_front();
    return value;
}

}  // namespace

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Shown& s : shown_) {
        // Only the four message and question kinds are kept here. File, folder, font, colour and
        // picture entries are left out, even though file and folder dialogs store their title in
        // text.
        if (s.kind == Kind::Message || s.kind == Kind::YesNo || s.kind == Kind::WarningYesNo ||
            s.kind == Kind::YesNoCancel)
            result << s.text;
    }
    return result;
}

void ScriptedDialogs::record(Shown shown)
{
    shown_.push_back(std::move(shown));
    // Called with the stored entry once it is in shown_, so the callback also finds it through
    // shown().
    if (onShown)
        onShown(shown_.back());
}

void ScriptedDialogs::message(const QString& text, const QString& caption)
{
    record({Kind::Message, text, caption, {}});
}

Answer ScriptedDialogs::askYesNo(const QString& text, const QString& caption)
{
    record({Kind::YesNo, text, caption, {}});
    // No when nothing is queued; askYesNoCancel defaults to Cancel instead.
    return next(answers_, Answer::No);
}

Answer ScriptedDialogs::warnYesNo(const QString& text, const QString& caption)
{
    record({Kind::WarningYesNo, text, caption, {}});
    return next(answers_, Answer::No);
}

Answer ScriptedDialogs::askYesNoCancel(const QString& text, const QString& caption)
{
    record({Kind::YesNoCancel, text, caption, {}});
    return next(answers_, Answer::Cancel);
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogOptions& options)
{
    record({Kind::OpenFile, options.title, QString(), options});
    // A queued std::nullopt is popped like any answer and comes back as a cancelled dialog.
    return next(openFile_, std::optional<QString>());
}

std::optional<QStringList> ScriptedDialogs::openFiles(const FileDialogOptions& options)
{
    record({Kind::OpenFiles, options.title, QString(), options});
    return next(openFiles_, std::optional<QStringList>());
}

std::optional<QString> ScriptedDialogs::saveFile(const FileDialogOptions& options)
{
    record({Kind::SaveFile, options.title, QString(), options});
    return next(saveFiles_, std::optional<QString>());
}

std::optional<QString> ScriptedDialogs::browseFolder(const QString& title, const QString& start)
{
    FileDialogOptions options;
    options.title = title;
    options.initialDir = start;
    record({Kind::BrowseFolder, title, QString(), options});
    return next(folders_, std::optional<QString>());
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QFont& initial)
{
    record({Kind::Font, QString(), QString(), {}, initial});
    return next(fonts_, std::optional<QFont>());
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor& initial)
{
    record({Kind::Color, QString(), QString(), {}, {}, initial});
    return next(colors_, std::optional<QColor>());
}

std::optional<QString> ScriptedDialogs::openPicture(const QString& initialDir)
{
    FileDialogOptions options;
    options.initialDir = initialDir;
    record({Kind::Picture, QString(), QString(), options});
    return next(pictures_, std::optional<QString>());
}

}  // namespace platform
