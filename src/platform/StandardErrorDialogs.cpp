#include "platform/StandardErrorDialogs.h"

#include <cstdio>

namespace platform {

namespace {

// Windows line breaks in the program's texts become plain ones on a terminal.
void printLine(const QString& text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

}  // namespace

void StandardErrorDialogs::message(const QString& text, const QString&)
{
    printLine(text);
}

Answer StandardErrorDialogs::askYesNo(const QString& text, const QString&)
{
    printLine(text);
    return Answer::No;
}

Answer StandardErrorDialogs::warnYesNo(const QString& text, const QString&)
{
    printLine(text);
    return Answer::No;
}

Answer StandardErrorDialogs::askYesNoCancel(const QString& text, const QString&)
{
    printLine(text);
    return Answer::Cancel;
}

}  // namespace platform
