#pragma once

#include "media/DvdNavigator.h"

#include <QObject>
#include <QSize>
#include <memory>

namespace media {

class FilterGraph;

// A DVD rendered into the playback graph: its navigator feeds the graph's demultiplexer, the selected
// menu button is painted over the pictures the graph presents, and chapters and menu buttons are
// worked through it. Lives on the GUI thread.
class DvdPlayback : public QObject {
    Q_OBJECT
public:
    // What went wrong rendering a DVD.
    enum class Problem { None, VolumeInvalid, VolumeUnknown, RenderFailed };

    // Renders the DVD of `ifoPath` into `graph`. On a problem the graph holds nothing and `playback`
    // is null.
    static Problem render(FilterGraph& graph, const QString& ifoPath, std::unique_ptr<DvdPlayback>& playback);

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
