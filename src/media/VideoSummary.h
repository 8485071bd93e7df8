#pragma once

#include <QSize>
#include <QString>

namespace media {

// What a contact sheet's header says about a file's streams, in the words tools use today
// ("H264 (High)", "AAC (LC)"), which the media details' older tables do not know.
struct VideoSummary {
    QSize storedSize;     // as the stream stores it, before the display shape
    QString videoCodec;   // empty without video
    double framesPerSecond = 0;  // 0 when the file does not say
    QString audioCodec;   // empty without sound
    int audioChannels = 0;
};

// Reads the file's headers (no picture is decoded). A file that cannot be read gives an empty
// summary: the header then says less, the sheet is still made.
VideoSummary summarizeVideo(const QString& path);

}  // namespace media
