#pragma once

#include "ProcessRun.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// One side of a paired round: a program's runs summed (wall and CPU time), their highest peak, and
// how many of its thumbnails show the frame their time says.
struct Side {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKb = 0;
    int exact = 0;

    void add(const ProcessRun& run);
};

// Rounds that each run skorrel and then the program it is compared with, so both see the same
// machine load: their sums and the ratios of their times.
class PairedRounds {
public:
    void add(const Side& skorrel, const Side& other);
    double lastRatio() const { return ratios_.back(); }
    size_t count() const { return ratios_.size(); }
    // The means of both sides' wall and CPU time, skorrel's peak and the median ratio (the other's
    // time over skorrel's) as the benchmark's counters; `other` names the other side's.
    void report(benchmark::State& state, const std::string& other) const;

private:
    Side skorrel_;
    Side other_;
    std::vector<double> ratios_;
};

double median(std::vector<double> values);

// `name` under `work`, emptied.
QString freshFolder(const QString& work, const QString& name);
