#pragma once

#include <QStringList>
#include <string>
#include <vector>

// One run of a program as a user would start it: wall time, the CPU time of all its threads (user
// and system) and the child's own peak resident size.
struct ProcessRun {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKb = 0;
};

// Runs a program to its end, its output discarded, with `extraEnv` set and every display variable
// removed. Throws std::runtime_error when it cannot start or does not exit with 0.
ProcessRun runProcess(const QStringList& args, const std::vector<std::string>& extraEnv = {});
