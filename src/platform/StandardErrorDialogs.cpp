/*
 * Stands in for dialogs where no window can be shown: every message and question is written as one
 * line to standard error, and each question returns No.
 */
#include "platform/StandardErrorDialogs.h"

#include <cstdio>

namespace platform {

void writeToStandardError(const QString& caption, const QString& text)
{
    const QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
    // The text is converted to the local 8-bit encoding and flushed at once, so the line appears
    // even if the program ends right after.
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void StandardErrorDialogs::message(const QString& text, const QString& caption)
{
    writeToStandardError(caption, text);
}

Answer StandardErrorDialogs::askYesNo(const QString& text, const QString& caption)
{
    writeToStandardError(caption, text);
    return Answer::No;
}

Answer StandardErrorDialogs::warnYesNo(const QString& text, const QString& caption)
{
    writeToStandardError(caption, text);
    return Answer::No;
}

// No rather than Cancel: a Cancel may end what the question is part of.
Answer StandardErrorDialogs::askYesNoCancel(const QString& text, const QString& caption)
{
    writeToStandardError(caption, text);
    return Answer::No;
}

}  // namespace platform
