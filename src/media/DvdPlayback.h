#pragma once

#include "media/DvdNavigator.h"

#include <QObject>
#include <QSize>
#include <memory>
#include <vector>

namespace media {

class FilterGraph;

// A DVD rendered into the playback graph: its navigator feeds the graph's demultiplexer, the selected
// menu button is painted over the pictures the graph presents, and chapters and menu buttons are
// worked through it. Lives on the GUI thread.
class DvdPlayback : public QObject {
    Q_OBJECT
public:
    // What went wrong rendering a DVD. StreamsFailed is a render in part: the DVD plays without the
    // streams nothing could decode. After any other the graph holds nothing.
    enum class Problem { VolumeInvalid, VolumeUnknown, StreamsFailed, RenderFailed, DecodersMissing, InvalidArgument };

    // Renders the DVD of `ifoPath` into `graph`; gives what went wrong, in the order it is told,
    // and nothing when the DVD rendered whole. `playback` is null when nothing plays.
    static std::vector<Problem> render(FilterGraph& graph, const QString& ifoPath, std::unique_ptr<DvdPlayback>& playback);

    bool nextChapter() { return navigator_->nextChapter(); }
    bool previousChapter() { return navigator_->previousChapter(); }
    // Points of a window showing the whole picture at `windowSize`.
    bool selectButtonAt(QPoint windowPoint, QSize windowSize);
    bool activateButtonAt(QPoint windowPoint, QSize windowSize);
    DvdLocation location() const { return navigator_->location(); }

signals:
    void timeCodeChanged(media::DvdTimeCode time);

private:
    DvdPlayback(FilterGraph& graph, std::shared_ptr<DvdNavigator> navigator, QSize videoSize);
    QPoint toVideo(QPoint windowPoint, QSize windowSize) const;

    FilterGraph& graph_;  // outlives the playback
    std::shared_ptr<DvdNavigator> navigator_;
    QSize videoSize_;
};

}  // namespace media
