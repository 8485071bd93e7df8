/*
 * Sizes a batch run's parallelism from the core count and the settings file's [Setup] BatchJobs
 * value.
 */
#include "batch/BatchJobs.h"

#include "core/IniFile.h"

#include <QThread>
#include <algorithm>

namespace batch {

int coreCount()
{
    return std::max(1, QThread::idealThreadCount());
}

int batchJobs(const core::IniFile& settings)
{
    const int jobs = settings.readInteger(QStringLiteral("Setup"), QStringLiteral("BatchJobs"), 0);
    return jobs >= 1 ? jobs : coreCount();
}

int decoderThreadsFor(int sessions)
{
    // 8 cores and 3 sessions give 2 threads each; 0 sessions counts as 1.
    return std::max(1, coreCount() / std::max(1, sessions));
}

}  // namespace batch
