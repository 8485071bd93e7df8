/*
 * Writes a command-line run's start, status and error lines to standard output, each flushed at
 * once.
 */
#include "batch/CommandLinePrinter.h"

#include <cstdio>

namespace batch {

void printLine(FILE* stream, const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    // Flushed per line so that progress shows while a long run is still working.
    std::fflush(stream);
}

void CommandLinePrinter::runStarted()
{
    printLine(stdout, QStringLiteral("Starting..."));
}

void CommandLinePrinter::statusShown(const QString& text, const Progress&)
{
    printLine(stdout, text);
}

void CommandLinePrinter::errorReported(const QString& line, const Progress&)
{
    printLine(stdout, line);
}

}  // namespace batch
