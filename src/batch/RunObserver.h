#pragma once

#include <QString>
#include <cstdint>

namespace batch {

// How far a run is: thumbnail `currentThumb` of `totalThumbs` of video `itemIndex` (from 0).
struct Progress {
    int32_t itemIndex = 0;
    int32_t currentThumb = 1;
    int32_t totalThumbs = 0;
    QString videoFile;
};

// What a run tells while it goes, from the threads that drive it (several when videos run side by
// side): the console shows it, the command line prints it.
class RunObserver {
public:
    virtual ~RunObserver() = default;

    virtual void runStarted() = 0;
    virtual void statusShown(const QString& text, const Progress& progress) = 0;
    // `line` is the error as the run's list shows it, prefixed with the video it concerns.
    virtual void errorReported(const QString& line, const Progress& progress) = 0;
    virtual void progressChanged(const Progress& progress) = 0;
    // A video is done with, made, failed or left out: its progress is no longer running.
    virtual void videoEnded(const Progress& progress) { static_cast<void>(progress); }
    virtual void runStopped() = 0;
    // After the last status ("done"), on the thread that started the run.
    virtual void runEnded() = 0;
};

}  // namespace batch
