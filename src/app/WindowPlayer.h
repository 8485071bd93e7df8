#pragma once

#include "session/Player.h"

class TfrmMain;

namespace app {

// The main window's own playback as the player of its thumbnail session: opening goes through the
// window (its dialogs, labels and views follow), and the frame is the one the window shows.
class WindowPlayer : public session::Player {
public:
    explicit WindowPlayer(TfrmMain& window) : window_(window) {}

    bool open(const QString& fileName) override;
    int64_t durationMs() override;
    media::SkipResult skipMilliseconds(int64_t distanceMs, int64_t endMarginMs) override;
    void previousChapter() override;
    QImage frameOnScreen() const override;
    bool hasVideo() const override;
    QSize videoSize() const override;
    QString videoFile() const override;
    int64_t positionMs() const override;
    std::optional<int64_t> picturesEndMs() const override;

private:
    TfrmMain& window_;
};

}  // namespace app
