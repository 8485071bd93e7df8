#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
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

// Where the navigator plays: a title's chapter, or a menu (title 0).
struct DvdLocation {
    int title = 0;
    int chapter = 0;
    bool inMenu() const { return title == 0; }
};

// The selected menu button as the sub-picture shows it, in video coordinates.
struct DvdHighlight {
    QRect area;
    QColor colour;  // its alpha is the highlight's contrast
};

// libdvdnav over one DVD volume. The streaming thread reads the program stream with readBlock; the
// GUI thread moves between chapters and works the menu buttons. A navigator is not thread-safe, so
// every call into it holds one lock.
class DvdNavigator : public QObject {
    Q_OBJECT
public:
    static constexpr int kBlockSize = 2048;
    enum class OpenResult { Opened, VolumeMissing, NotADvd, Damaged };

    // Opens the volume whose VIDEO_TS folder holds `ifoPath`; null with the reason when it cannot.
    static std::unique_ptr<DvdNavigator> open(const QString& ifoPath, OpenResult& result);
    ~DvdNavigator() override;
    DvdNavigator(const DvdNavigator&) = delete;
    DvdNavigator& operator=(const DvdNavigator&) = delete;

    // Fills `block` with the next block of the program stream; false at the end or on a read error.
    // Still pictures and waits are not held: the stream goes straight on.
    bool readBlock(uint8_t (&block)[kBlockSize]);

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
    bool handleEvent(int event, const uint8_t* data);  // false when the stream ends
    void navigationPacket();
    void updateHighlight();  // under the lock

    dvdnav_s* navigator_;
    mutable std::mutex mutex_;
    std::array<uint32_t, 16> palette_{};  // the sub-picture colours, 0x00YYCrCb
    std::optional<DvdHighlight> highlight_;
    int lastSecond_ = -1;
};

}  // namespace media

Q_DECLARE_METATYPE(media::DvdTimeCode)
