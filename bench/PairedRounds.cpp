/*
 * Accumulates paired benchmark rounds and turns them into Google Benchmark counters, with helpers
 * for medians and emptied output folders. Each add sums both sides' times and records one ratio,
 * and report divides the sums by the number of ratios.
 */
#include "PairedRounds.h"

#include <QDir>
#include <algorithm>

void Side::add(const ProcessRun& run)
{
    seconds += run.seconds;
    cpuSeconds += run.cpuSeconds;
    peakKb = std::max(peakKb, run.peakKb);
}

void PairedRounds::add(const Side& skorrel, const Side& other)
{
    skorrel_.seconds += skorrel.seconds;
    skorrel_.cpuSeconds += skorrel.cpuSeconds;
    skorrel_.peakKb = std::max(skorrel_.peakKb, skorrel.peakKb);
    other_.seconds += other.seconds;
    other_.cpuSeconds += other.cpuSeconds;
    // Above 1 when skorrel was faster: the other side taking 10 s against skorrel's 4 s gives 2.5.
    ratios_.push_back(other.seconds / skorrel.seconds);
}

void PairedRounds::report(benchmark::State& state, const std::string& other) const
{
    const double rounds = static_cast<double>(ratios_.size());
    state.counters["skorrel_s"] = skorrel_.seconds / rounds;
    state.counters["skorrel_cpu_s"] = skorrel_.cpuSeconds / rounds;
    state.counters[other + "_s"] = other_.seconds / rounds;
    state.counters[other + "_cpu_s"] = other_.cpuSeconds / rounds;
    state.counters["median_ratio"] = median(ratios_);
    state.counters["skorrel_peak_MB"] = static_cast<double>(skorrel_.peakKb) / 1024;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString freshFolder(const QString& work, const QString& name)
{
    QDir folder(work + QLatin1Char('/') + name);
    // Removing the folder first keeps an earlier round's thumbnails from being read as this
    // round's.
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    return folder.path();
}
