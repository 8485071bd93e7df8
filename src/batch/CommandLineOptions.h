#pragma once

#include "batch/SheetTimes.h"

#include <QString>
#include <QStringList>
#include <optional>

class TBatchItem;
namespace core {
class IniFile;
}

namespace batch {

// What the command line asks of a batch run: options first, then one or more videos, then
// optionally an existing output folder.
struct CommandLineRequest {
    QStringList VideoFiles;  // the videos that name existing files, in order
    QString OutputFolder;  // as given; empty when the last argument names no folder
    // Options present on the command line; an unusable value reads 0.
    std::optional<int> ThumbCount;
    std::optional<int> Milliseconds;
    std::optional<int> SkipFront;
    std::optional<int> SkipBack;
    bool SmartFrames = false;  // -smart
    // -sheet COLSxROWS: one contact sheet per video instead of thumbnails; -scenes places its tiles.
    std::optional<batch::SheetRequest> sheet;
    std::optional<int> Jobs;  // -j: videos at once
    // Why no run can take place; empty when a video argument names an existing file.
    QString Problem;
    // No output folder was named: the last argument is the last of VideoFiles, and must open.
    bool LastIsVideo = false;
    // One line for each argument that is unusable or ignored; the run goes on with the fallback.
    QStringList Warnings;
    // Video arguments left out because they name no usable file; the run then ends with status 1.
    int IgnoredVideos = 0;
};

}  // namespace batch

// `args` are the arguments without the program path.
batch::CommandLineRequest ParseCommandLine(const QStringList& args);

// Whether the arguments ask for contact sheets, whose texts need fonts.
bool asksForSheets(const QStringList& args);

// -h, --help or /? anywhere among the arguments.
bool IsHelpRequest(const QStringList& args);
QString CommandLineUsage();

// The given output folder and options, as far as they are present.
void ApplyCommandLine(const batch::CommandLineRequest& request, TBatchItem& item);
// With no interval from the command line, the saved batch interval ([Setup] AutoThumbBy and
// AutoThumbByValue); 10 thumbnails when that gives none either.
void ApplyDefaultInterval(const core::IniFile& settings, TBatchItem& item);
