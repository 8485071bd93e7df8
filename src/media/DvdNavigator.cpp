/*
 * Runs libdvdnav for one DVD folder behind a mutex. readBlock, on the streaming thread, walks the
 * navigator's events until it gets a block of the program stream, recording on the way still
 * pictures, the sub-picture palette, the selected button's highlight and the time code. The GUI
 * thread's chapter and button calls take the same lock. Any call that moves the navigator ends a
 * pending still through movedOn and runs the still-ended callback; until then, stillEnd_ makes
 * readBlock answer Held.
 */
#include "media/DvdNavigator.h"

#include "platform/DevLog.h"
#include "platform/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdarg>
#include <cstring>

#include <dvdnav/dvdnav.h>

namespace media {

namespace {

// Events in a row without a block of data: a navigation program that loops without playing.
constexpr int kMaxEventsWithoutData = 100000;
constexpr int64_t kPtsPerSecond = 90000;
constexpr int kFramesPerSecond = 25;

// Longer messages are cut to 511 characters.
void logNavigator(void*, dvdnav_logger_level_t, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    qCDebug(lcSkorrel) << "dvdnav:" << text;
}

const dvdnav_logger_cb kLogger{logNavigator};

QColor fromYCrCb(uint32_t entry, int contrast)
{
    // entry is 0x00YYCrCb; cr and cb are centred on zero before the conversion.
    const double y = (entry >> 16) & 0xFF, cr = ((entry >> 8) & 0xFF) - 128.0, cb = (entry & 0xFF) - 128.0;
    auto channel = [](double value) { return std::clamp(static_cast<int>(value + 0.5), 0, 255); };
    const double luma = 1.164 * (y - 16);
    // Contrast runs from 0 to 15, so 15 * 17 gives a fully opaque 255.
    return QColor(channel(luma + 1.596 * cr), channel(luma - 0.813 * cr - 0.391 * cb), channel(luma + 2.018 * cb),
                  contrast * 17);
}

// Whether every information file of the folder is as long as its header says. libdvdread frees
// pointers it never set when it reads a cut information file, so such a volume must not reach it.
bool informationFilesWhole(const QDir& folder)
{
    constexpr qint64 kLastSectorOffset = 0x1C;  // of the information file itself, big-endian
    const QStringList files = folder.entryList({QStringLiteral("*.ifo"), QStringLiteral("*.bup")}, QDir::Files);
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        // A file that cannot be read counts as damaged.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // The first 32 bytes: the header up to and including the four bytes of the last sector.
        const QByteArray header = file.read(kLastSectorOffset + 4);
        if (!header.startsWith("DVDVIDEO-"))
            continue;  // not an information file at all: the navigator decides
        if (header.size() < kLastSectorOffset + 4)
            return false;
        const auto* bytes = reinterpret_cast<const uint8_t*>(header.constData() + kLastSectorOffset);
        const qint64 lastSector = (qint64(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
        // The last sector counts from 0: a value of 9 needs at least 10 blocks, 20480 bytes.
        if (file.size() < (lastSector + 1) * DvdNavigator::kBlockSize)
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<DvdNavigator> DvdNavigator::open(const QString& ifoPath, OpenResult& result)
{
    const QFileInfo ifo(ifoPath);
    // Checks run in this order: an empty path or a folder gives NotAFile, and a missing file gives
    // VolumeMissing, before any file is read.
    if (ifoPath.isEmpty() || ifo.isDir()) {
        result = OpenResult::NotAFile;
        return nullptr;
    }
    if (!ifo.isFile()) {
        result = OpenResult::VolumeMissing;
        return nullptr;
    }
    if (!informationFilesWhole(ifo.absoluteDir())) {
        result = OpenResult::Damaged;
        return nullptr;
    }
    // The navigator opens the folder that holds the .ifo files.
    const QByteArray folder = platform::pathBytes(ifo.absolutePath());
    dvdnav_t* navigator = nullptr;
    if (dvdnav_open2(&navigator, nullptr, &kLogger, folder.constData()) != DVDNAV_STATUS_OK) {
        if (navigator)
            dvdnav_close(navigator);
        result = OpenResult::NotADvd;
        return nullptr;
    }
    dvdnav_set_readahead_flag(navigator, 1);
    dvdnav_set_PGC_positioning_flag(navigator, 1);
    result = OpenResult::Opened;
    return std::unique_ptr<DvdNavigator>(new DvdNavigator(navigator));
}

DvdNavigator::DvdNavigator(dvdnav_s* navigator) : navigator_(navigator)
{
    // The type travels through timeCodeChanged, emitted on the streaming thread, so queued
    // connections need it registered.
    qRegisterMetaType<media::DvdTimeCode>();
}

DvdNavigator::~DvdNavigator()
{
    dvdnav_close(navigator_);
}

DvdNavigator::ReadResult DvdNavigator::readBlock(uint8_t (&block)[kBlockSize])
{
    std::lock_guard lock(mutex_);
    // A still holds until its time passes; an endless one (time_point::max) ends only through
    // movedOn, which clears stillEnd_.
    if (stillEnd_) {
        if (Clock::now() < *stillEnd_)
            return ReadResult::Held;
        // Tells the navigator the still is over before asking it for more.
        dvdnav_still_skip(navigator_);
        stillEnd_.reset();
    }
    // Events that bring no data are handled and the loop goes on; after kMaxEventsWithoutData of
    // them, the stream counts as ended.
    for (int events = 0; events < kMaxEventsWithoutData; ++events) {
        int event = 0;
        int length = 0;
        if (dvdnav_get_next_block(navigator_, block, &event, &length) != DVDNAV_STATUS_OK) {
            qCDebug(lcSkorrel) << "dvdnav:" << dvdnav_err_to_string(navigator_);
            return ReadResult::End;
        }
        if (event == DVDNAV_BLOCK_OK)
            return ReadResult::Block;
        // A navigation pack is a pack of the program stream too.
        if (event == DVDNAV_NAV_PACKET) {
            navigationPacket();
            return ReadResult::Block;
        }
        if (const std::optional<ReadResult> result = handleEvent(event, block))
            return *result;
    }
    return ReadResult::End;
}

std::optional<DvdNavigator::ReadResult> DvdNavigator::handleEvent(int event, const uint8_t* data)
{
    switch (event) {
    case DVDNAV_STILL_FRAME: return holdStill(data);
    // What the demultiplexer holds plays on by itself.
    case DVDNAV_WAIT: dvdnav_wait_skip(navigator_); break;
    // Copies all 16 palette entries, 64 bytes, from the event data.
    case DVDNAV_SPU_CLUT_CHANGE: std::memcpy(palette_.data(), data, sizeof palette_); break;
    case DVDNAV_HIGHLIGHT: updateHighlight(); break;
    case DVDNAV_STOP: return ReadResult::End;
    default: break;
    }
    return std::nullopt;
}

DvdNavigator::ReadResult DvdNavigator::holdStill(const uint8_t* event)
{
    constexpr int kEndless = 0xFF;
    dvdnav_still_event_t still;
    std::memcpy(&still, event, sizeof still);
    // Length in seconds: 5 gives now + 5 s, 0 passes at the next read, and 0xFF never passes by
    // itself.
    stillEnd_ = still.length == kEndless ? Clock::time_point::max() : Clock::now() + std::chrono::seconds(still.length);
    return ReadResult::Held;
}

DvdNavigator::Clock::time_point DvdNavigator::stillEnd() const
{
    std::lock_guard lock(mutex_);
    return stillEnd_.value_or(Clock::time_point::min());
}

void DvdNavigator::setStillEndedCallback(std::function<void()> callback)
{
    std::lock_guard lock(mutex_);
    stillEnded_ = std::move(callback);
}

bool DvdNavigator::movedOn(bool moved)
{
    // Runs with mutex_ held by the caller, so the callback must not call a member that takes the
    // lock.
    if (moved && stillEnd_) {
        stillEnd_.reset();
        if (stillEnded_)
            stillEnded_();
    }
    return moved;
}

void DvdNavigator::navigationPacket()
{
    updateHighlight();
    // Negative times count as 0. At 90000 ticks a second, pts 5,463,000 gives 60 s and 63,000
    // ticks: 0:01:00 and frame 63000 * 25 / 90000 = 17.
    const int64_t pts = std::max<int64_t>(0, dvdnav_get_current_time(navigator_));
    const int64_t totalSeconds = pts / kPtsPerSecond;
    // lastSecond_ starts at -1, so the first navigation pack always emits; later ones emit once
    // per new second.
    if (totalSeconds == lastSecond_)
        return;
    lastSecond_ = static_cast<int>(totalSeconds);
    const DvdTimeCode time{static_cast<int>(totalSeconds / 3600), static_cast<int>(totalSeconds / 60 % 60),
                           static_cast<int>(totalSeconds % 60),
                           static_cast<int>(pts % kPtsPerSecond * kFramesPerSecond / kPtsPerSecond)};
    // Emitted under mutex_, from the thread that calls readBlock.
    emit timeCodeChanged(time);
}

void DvdNavigator::updateHighlight()
{
    // Cleared first, so any early return below leaves no highlight.
    highlight_.reset();
    pci_t* pci = dvdnav_get_current_nav_pci(navigator_);
    int32_t button = 0;
    if (!pci || pci->hli.hl_gi.btn_ns == 0 || dvdnav_get_current_highlight(navigator_, &button) != DVDNAV_STATUS_OK
        || button <= 0)
        return;
    dvdnav_highlight_area_t area{};
    if (dvdnav_get_highlight_area(pci, button, 0, &area) != DVDNAV_STATUS_OK)
        return;
    // Of the four sub-picture colours the button uses, the most opaque one shows the selection.
    int strongest = 0;
    // The low 16 bits hold four 4-bit contrasts and the high 16 bits four 4-bit colour indices.
    // With >=, a tie goes to the later entry: contrasts 0, 15, 15, 8 pick entry 2.
    for (int entry = 1; entry < 4; ++entry) {
        if (((area.palette >> (4 * entry)) & 0xF) >= ((area.palette >> (4 * strongest)) & 0xF))
            strongest = entry;
    }
    const int contrast = (area.palette >> (4 * strongest)) & 0xF;
    const int colourIndex = (area.palette >> (16 + 4 * strongest)) & 0xF;
    highlight_ = DvdHighlight{QRect(QPoint(area.sx, area.sy), QPoint(area.ex, area.ey)),
                              fromYCrCb(palette_[colourIndex], contrast)};
}

bool DvdNavigator::nextChapter()
{
    std::lock_guard lock(mutex_);
    return movedOn(dvdnav_next_pg_search(navigator_) == DVDNAV_STATUS_OK);
}

bool DvdNavigator::previousChapter()
{
    std::lock_guard lock(mutex_);
    return movedOn(dvdnav_prev_pg_search(navigator_) == DVDNAV_STATUS_OK);
}

bool DvdNavigator::selectButtonAt(QPoint videoPoint)
{
    std::lock_guard lock(mutex_);
    pci_t* pci = dvdnav_get_current_nav_pci(navigator_);
    // Selecting does not move the navigator, so no still ends here; the highlight is updated at
    // once.
    if (!pci || dvdnav_mouse_select(navigator_, pci, videoPoint.x(), videoPoint.y()) != DVDNAV_STATUS_OK)
        return false;
    updateHighlight();
    return true;
}

bool DvdNavigator::activateButtonAt(QPoint videoPoint)
{
    std::lock_guard lock(mutex_);
    pci_t* pci = dvdnav_get_current_nav_pci(navigator_);
    return movedOn(pci && dvdnav_mouse_activate(navigator_, pci, videoPoint.x(), videoPoint.y()) == DVDNAV_STATUS_OK);
}

DvdLocation DvdNavigator::location() const
{
    std::lock_guard lock(mutex_);
    int32_t title = 0;
    int32_t chapter = 0;
    if (dvdnav_current_title_info(navigator_, &title, &chapter) != DVDNAV_STATUS_OK)
        return {};
    // A failed query gives title 0, which reads as a menu; in a menu, the chapter is reported as
    // 0.
    return {title, title == 0 ? 0 : chapter, stillEnd_.has_value()};
}

std::optional<DvdHighlight> DvdNavigator::highlight() const
{
    std::lock_guard lock(mutex_);
    return highlight_;
}

}  // namespace media

#include "moc_DvdNavigator.cpp"
