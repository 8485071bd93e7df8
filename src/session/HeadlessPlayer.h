#pragma once

#include "media/DvdPlayback.h"
#include "media/FilterGraph.h"
#include "media/SampleGrabber.h"
#include "session/GraphSeeking.h"
#include "session/Player.h"

#include <memory>

namespace media {
class MediaSeeking;
}

namespace session {

// A player with no window: the playback graph with a sample grabber in front of the renderer's
// place. It takes stills only, so its graph has no sound output and asks for no sound device. Lives on the thread
// that created it.
class HeadlessPlayer : public Player {
public:
    HeadlessPlayer();
    ~HeadlessPlayer() override;

    // Whether videos opened from now on deinterlace their interlaced pictures.
    void setDeinterlace(bool deinterlace) { graph_.setDeinterlace(deinterlace); }
    // Threads the video decoder of the videos opened from now on uses, one per core when 0; it
    // decodes each video's first pictures on one, which gives the first frame sooner.
    void setDecoderThreads(int threads) { graph_.setDecoderThreads({threads, true}); }

    bool open(const QString& fileName) override;
    int64_t durationMs() override;
    media::SkipResult skipMilliseconds(int64_t distanceMs, int64_t endMarginMs) override;
    void previousChapter() override;
    QImage frameOnScreen() const override { return grabber_.lastSample(); }
    bool hasVideo() const override { return !graph_.videoSize().isEmpty(); }
    QSize videoSize() const override { return videoSize_; }
    QString videoFile() const override { return file_; }
    int64_t positionMs() const override;
    std::optional<int64_t> picturesEndMs() const override { return session::picturesEndMs(seeking_.get()); }

private:
    void close();
    bool renderFile(const QString& fileName);
    void renderDvd(const QString& fileName);
    void holdFirstFrame();

    media::FilterGraph graph_;
    media::SampleGrabber grabber_;
    std::shared_ptr<media::MediaSeeking> seeking_;  // none for a DVD
    std::unique_ptr<media::DvdPlayback> dvd_;
    QString file_;
    QSize videoSize_;
};

}  // namespace session
