#pragma once

#include "batch/RunObserver.h"

#include <cstdio>

namespace batch {

// The progress of a command-line run: every status and error line on standard output, as the
// console would show them.
class CommandLinePrinter : public RunObserver {
public:
    void runStarted() override;
    void statusShown(const QString& text, const Progress& progress) override;
    void errorReported(const QString& line, const Progress& progress) override;
    void progressChanged(const Progress&) override {}
    void runStopped() override {}
    void runEnded() override {}
};

// `text` and a line break on `stream`, at once.
void printLine(FILE* stream, const QString& text);

}  // namespace batch
