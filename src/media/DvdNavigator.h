#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct dvdnav_s;

namespace media {

// A DVD time code: hours, minutes, seconds and frames of the title played.
struct DvdTimeCode {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
};

// Where the navigator plays: a title's chapter, or a menu (title 0); whether it holds a still picture.
struct DvdLocation {
    int title = 0;
    int chapter = 0;
    bool still = false;
    bool inMenu() const { return title == 0; }
};

// The selected menu button as the sub-picture shows it, in video coordinates.
struct DvdHighlight {
    QRect area;
    QColor colour;  // its alpha is the highlight's contrast
    bool operator==(const DvdHighlight&) const = default;
};

// libdvdnav over one DVD volume. The streaming thread reads the program stream with readBlock; the
// GUI thread moves between chapters and works the menu buttons. A navigator is not thread-safe, so
// every call into it holds one lock.
//
// A still picture (a menu waiting for its buttons, most often for ever) holds the stream: readBlock
// gives no data until the still's time has passed or a button or chapter moves the navigator on, and
// the reader stays free meanwhile to show what it has and to follow its own commands.
class DvdNavigator : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kBlockSize = 2048;
    enum class OpenResult { Opened, NotAFile, VolumeMissing, NotADvd, Damaged };
    enum class ReadResult { Block, Held, End };

    // Opens the volume whose VIDEO_TS folder holds `ifoPath`; null with the reason when it cannot
    // (NotAFile: the path names a folder, or nothing at all).
    static std::unique_ptr<DvdNavigator> open(const QString& ifoPath, OpenResult& result);
    ~DvdNavigator() override;
    DvdNavigator(const DvdNavigator&) = delete;
    DvdNavigator& operator=(const DvdNavigator&) = delete;

    // Fills `block` with the next block of the program stream; Held while a still picture holds the
    // stream, End at the end or on a read error.
    ReadResult readBlock(uint8_t (&block)[kBlockSize]);
    // When the still picture the stream stands at ends: Clock::time_point::max() for an endless one,
    // a time passed once it is over (or moved on from) or when there is none.
    Clock::time_point stillEnd() const;
    // Called, under the navigator's lock, when a button or a chapter ends a still before its time.
    void setStillEndedCallback(std::function<void()> callback);

    bool nextChapter();
    bool previousChapter();
    // Selects or activates the menu button at a point of the picture; false where there is none.
    bool selectButtonAt(QPoint videoPoint);
    bool activateButtonAt(QPoint videoPoint);

    DvdLocation location() const;
    std::optional<DvdHighlight> highlight() const;

signals:
    // A new second of the title's time code (from the streaming thread).
    void timeCodeChanged(media::DvdTimeCode time);

private:
    explicit DvdNavigator(dvdnav_s* navigator);
    // Under the lock, as every call below: what an event ends the read with; none when it goes on.
    std::optional<ReadResult> handleEvent(int event, const uint8_t* data);
    ReadResult holdStill(const uint8_t* event);
    void navigationPacket();
    void updateHighlight();
    bool movedOn(bool moved);  // a still is over once the navigator moved

    dvdnav_s* navigator_;
    mutable std::mutex mutex_;
    std::array<uint32_t, 16> palette_{};  // the sub-picture colours, 0x00YYCrCb
    std::optional<DvdHighlight> highlight_;
    int lastSecond_ = -1;
    std::optional<Clock::time_point> stillEnd_;
    std::function<void()> stillEnded_;
};

}  // namespace media

Q_DECLARE_METATYPE(media::DvdTimeCode)
