#pragma once

namespace core {
class IniFile;
}

namespace batch {

// How many videos of a run go at once: [Setup] BatchJobs, one per core when absent or below 1.
int batchJobs(const core::IniFile& settings);
// The cores of this machine, at least one.
int coreCount();
// Decoder threads for each of `sessions` sessions decoding at once: the cores shared out, so they
// stay busy without more threads than cores; at least one.
int decoderThreadsFor(int sessions);

}  // namespace batch
