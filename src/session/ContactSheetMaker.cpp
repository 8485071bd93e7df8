/*
 * Builds a contact sheet from the open thumbnail session. make moves the player to each requested
 * position through moveTo, takes a snapshot, shapes it with tileOf and labels it with its time. It
 * then adds a header read from the player and the file, and lays the tiles out with composeSheet.
 * Tiles gathered before a failed seek, the end of the pictures or an exception still make a sheet.
 * save writes the finished image with the session's thumbnail settings.
 */
#include "session/ContactSheetMaker.h"

#include "core/uLibPivex.h"
#include "session/SaveReport.h"
#include "session/ThumbnailSession.h"
#include "thumbs/LayeredPicture.h"
#include "thumbs/ThumbnailPipeline.h"

#include <QFileInfo>
#include <QLocale>

namespace session {

namespace {

// A box this tall never limits a tile: its width alone decides its size.
constexpr int kUnboundedHeight = 1 << 20;

QString fileSizeText(int64_t bytes)
{
    // English is fixed, so the text does not follow the user's locale: 1500000 bytes gives "1.5 MB
    // (1,500,000 bytes)".
    const QLocale english(QLocale::English);
    return QStringLiteral("%1 (%2 bytes)")
        .arg(english.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat), english.toString(qlonglong(bytes)));
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

QString videoLine(QSize displaySize, const media::VideoSummary& summary)
{
    if (summary.videoCodec.isEmpty())
        return QStringLiteral("Video: %1").arg(sizeText(displaySize));
    QString line = QStringLiteral("Video: %1, %2").arg(summary.videoCodec, sizeText(displaySize));
    // The stored size is named only when it is known and differs from the displayed one, e.g.
    // shown at 1024 x 576 but stored at 720 x 576.
    if (summary.storedSize.isValid() && summary.storedSize != displaySize)
        line += QStringLiteral(" (stored %1)").arg(sizeText(summary.storedSize));
    if (summary.framesPerSecond > 0)
        line += QStringLiteral(", %1 fps").arg(QString::number(summary.framesPerSecond, 'g', 4));
    return line;
}

QString audioLine(const media::VideoSummary& summary)
{
    if (summary.audioCodec.isEmpty())
        return QStringLiteral("Audio: none");
    const QString channels = summary.audioChannels == 1 ? QStringLiteral("1 channel")
                                                        : QStringLiteral("%1 channels").arg(summary.audioChannels);
    return QStringLiteral("Audio: %1, %2").arg(summary.audioCodec, channels);
}

}  // namespace

QString tileTimeCode(int64_t positionMs, bool withMilliseconds)
{
    const QString time = core::formatSplitTime(SplitMilliseconds(positionMs));
    // Dropping the last four characters removes ".mmm" from hh:mm:ss.mmm.
    return withMilliseconds ? time : time.chopped(4);
}

bool tilesNeedMilliseconds(const std::vector<int64_t>& positionsMs)
{
    // The loop starts at the second entry, so an empty or one-element list needs no milliseconds;
    // the times 0 and 500 differ by 500 and do need them.
    for (size_t i = 1; i < positionsMs.size(); ++i) {
        if (positionsMs[i] - positionsMs[i - 1] < 1000)
            return true;
    }
    return false;
}

QStringList sheetHeader(const QString& video, int64_t durationMs, QSize displaySize, const media::VideoSummary& summary)
{
    const QFileInfo file(video);
    return {file.fileName(),
            QStringLiteral("Size: %1, duration %2").arg(fileSizeText(file.size()), tileTimeCode(durationMs, false)),
            videoLine(displaySize, summary), audioLine(summary)};
}

QImage ContactSheetMaker::make(const std::vector<int64_t>& positionsMs, int columns, int rows)
{
    const bool withMilliseconds = tilesNeedMilliseconds(positionsMs);
    std::vector<thumbs::SheetTile> tiles;
    try {
        for (const int64_t position : positionsMs) {
            if (!moveTo(position) || !session_.TakeSnapshot())
                break;
            // The label uses the position the player reached, not the one asked for, so a clamped
            // seek is labelled where it really landed.
            tiles.push_back({tileOf(session_.fullFrame()), tileTimeCode(session_.player().positionMs(), withMilliseconds)});
        }
    } catch (const std::exception& error) {
        core::routeMessage(QStringLiteral("Error making the contact sheet: ") + QString::fromUtf8(error.what()));
    }
    if (tiles.empty())
        return {};
    Player& player = session_.player();
    const QStringList header = sheetHeader(player.videoFile(), player.durationMs(), player.videoSize(),
                                           media::summarizeVideo(player.videoFile()));
    return thumbs::composeSheet(header, tiles, columns, rows, style_);
}

// The player stands on the first frame once opened: no seek for a first tile there.
bool ContactSheetMaker::moveTo(int64_t positionMs)
{
    // Moves are relative: this is the distance from where the player stands now.
    const int64_t distance = positionMs - session_.player().positionMs();
    if (distance == 0)
        return true;
    switch (session_.SkipMilliseconds(distance, 0)) {
    case media::SkipResult::Failed:
        core::routeMessage(QStringLiteral("Unable to seek to %1 in the video; the contact sheet ends before it.")
                               .arg(tileTimeCode(positionMs, true)));
        return false;
    case media::SkipResult::PicturesEnded:
        return false;  // the session has said where the pictures end
    case media::SkipResult::Clamped:
    case media::SkipResult::Moved:
        break;
    }
    return true;
}

QImage ContactSheetMaker::tileOf(const QImage& frame) const
{
    thumbs::ThumbnailOptions tile = session_.thumbnailSettings();
    // This is a copy, so the session's own thumbnail settings stay as they are.
    tile.boxHeight = kUnboundedHeight;
    tile.crop = false;
    thumbs::LayeredPicture picture;
    picture.Assign(frame);
    thumbs::shapeThumbnail(picture, tile);
    return picture.bitmap();
}

bool ContactSheetMaker::save(const QImage& sheet, const QString& fileName)
{
    return saveReportingErrors([&] {
        thumbs::LayeredPicture picture;
        picture.Assign(sheet);
        thumbs::saveFinishedPicture(picture, session_.thumbnailSettings(), fileName);
    });
}

}  // namespace session
