/*
 * Reads a media file's streams through a detector and fills one EnumVid record with what each
 * stream reports. GetMediaDetails opens the file. examineStream then selects each stream in index
 * order, stores its length and type labels, and hands its format block to writeFormat, which picks
 * a reader by format type. Each reader decodes little-endian fields at fixed offsets, and first
 * checks that the block is long enough, so a short block leaves its fields untouched. Every stream
 * writes into the same record, so a later stream overwrites fields an earlier one set.
 */
#include "media/uMediaDetails.h"

#include "media/FormatBlockLayout.h"
#include "media/MediaDetailsTables.h"
#include "media/MediaDetector.h"
#include "media/MediaDetectorFFmpeg.h"
#include "media/MediaTypeGuids.h"
#include "platform/PathBytes.h"

#include <QtEndian>
#include <cmath>

namespace {

// Reads a T stored little-endian at `offset`; the caller must already have checked that the block
// holds offset plus sizeof(T) bytes.
template <typename T>
T readLE(const QByteArray& block, int offset)
{
    return qFromLittleEndian<T>(block.constData() + offset);
}

// Codes 0 to 3 get fixed names; any other value is read as characters, lowest byte first.
QString fourCCText(uint32_t compression)
{
    switch (compression) {
    case 0: return QStringLiteral("RGB");
    case 1: return QStringLiteral("RLE8");
    case 2: return QStringLiteral("RLE4");
    case 3: return QStringLiteral("BITFIELDS");
    }
    QString text;
    // Stops at the first zero byte, so a value whose third byte is zero gives only two characters
    // and zero itself gives an empty text.
    for (; compression != 0 && (compression & 0xFF) != 0; compression >>= 8)
        text += QChar(char16_t(compression & 0xFF));
    return text;
}

struct BitmapHeader {
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    QString fourCC;
};

// A block too short for the header counts as absent rather than being read past its end.
std::optional<BitmapHeader> bitmapAt(const QByteArray& block, int offset)
{
    using namespace formatblock;
    if (block.size() < offset + BitmapFieldsRead)
        return std::nullopt;
    return BitmapHeader{readLE<int32_t>(block, offset + BitmapWidth),
                        readLE<int32_t>(block, offset + BitmapHeight),
                        readLE<uint16_t>(block, offset + BitmapBitCount),
                        fourCCText(readLE<uint32_t>(block, offset + BitmapCompression))};
}

// Fills the record's main video fields and looks up the codec name from the FourCC text; a block
// too short changes nothing.
void writeVideoInfo(EnumVid& record, const QByteArray& block, int offset)
{
    const auto bitmap = bitmapAt(block, offset);
    if (!bitmap)
        return;
    record.Width = bitmap->width;
    record.Height = bitmap->height;
    record.BitCount = QString::number(bitmap->bitCount);
    record.VideoFourCC = bitmap->fourCC;
    record.CodecName = GetCodecDescription(record.VideoFourCC);
}

// Writes into whichever set of MPEG fields the caller passes, so one reader serves both MPEG-1 and
// MPEG-2 blocks.
void writeMpegVideo(const QByteArray& block, int offset, QString& width, QString& height, QString& bitCount,
                    QString& fourCC)
{
    const auto bitmap = bitmapAt(block, offset);
    if (!bitmap)
        return;
    width = QString::number(bitmap->width);
    height = QString::number(bitmap->height);
    bitCount = QString::number(bitmap->bitCount);
    fourCC = bitmap->fourCC;
}

void writeWaveFormat(EnumVid& record, const QByteArray& block)
{
    using namespace formatblock;
    // One length check covers every field read below.
    if (block.size() < WaveFieldsRead)
        return;
    const uint32_t samplesPerSec = readLE<uint32_t>(block, WaveSamplesPerSec);
    const uint32_t bitsPerSample = readLE<uint16_t>(block, WaveBitsPerSample);
    record.AudioFormat = AudioFormatLabel(readLE<uint16_t>(block, WaveTag));
    record.SampleRate = QString::number(samplesPerSec);
    // Bits per sample times samples per second, e.g. 16 × 44100 = 705600.
    record.SampleBitRate = QString::number(uint32_t(bitsPerSample * samplesPerSec));
    record.Channels = QString::number(readLE<uint16_t>(block, WaveChannels));
}

// Names a format type whose block is not decoded; any type not listed is "Unknown".
QString otherFormatLabel(const QUuid& formatType)
{
    using namespace mediaguid;
    if (formatType == FormatDvInfo)
        return QStringLiteral("DvInfo");
    if (formatType == FormatMPEGStreams)
        return QStringLiteral("MPEGStreams");
    if (formatType == FormatDolbyAC3)
        return QStringLiteral("DolbyAC3");
    if (formatType == FormatMPEG2Audio)
        return QStringLiteral("MPEG2Audio");
    if (formatType == FormatDVDLPCMAudio)
        return QStringLiteral("DVD_LPCMAudio");
    return QStringLiteral("Unknown");
}

bool isKnownBlockFormat(const QUuid& formatType)
{
    using namespace mediaguid;
    return formatType == FormatVideoInfo || formatType == FormatVideoInfo2 || formatType == FormatWaveFormatEx
        || formatType == FormatMPEGVideo || formatType == FormatMPEG2Video;
}

void writeFormat(EnumVid& record, const DetectedMediaType& type)
{
    using namespace mediaguid;
    using namespace formatblock;
    // A format type with no reader only gets a label; its block is not looked at.
    if (!isKnownBlockFormat(type.formatType)) {
        record.OtherFormat = otherFormatLabel(type.formatType);
        return;
    }
    const QByteArray& block = type.format;
    // A known type with an empty block leaves every field as it was.
    if (block.isEmpty())
        return;
    // The last branch is reached only by MPEG-2 video, the one known type left; MPEG-1 takes its
    // bitmap at the VideoInfo offset and MPEG-2 at the VideoInfo2 one.
    if (type.formatType == FormatVideoInfo)
        writeVideoInfo(record, block, VideoInfoBitmap);
    else if (type.formatType == FormatVideoInfo2)
        writeVideoInfo(record, block, VideoInfo2Bitmap);
    else if (type.formatType == FormatWaveFormatEx)
        writeWaveFormat(record, block);
    else if (type.formatType == FormatMPEGVideo)
        writeMpegVideo(block, VideoInfoBitmap, record.Mpeg1Width, record.Mpeg1Height, record.Mpeg1BitCount,
                       record.Mpeg1FourCC);
    else
        writeMpegVideo(block, VideoInfo2Bitmap, record.Mpeg2Width, record.Mpeg2Height, record.Mpeg2BitCount,
                       record.Mpeg2FourCC);
}

// Milliseconds, an exact half going to the even neighbour; nothing for a length no count can hold.
std::optional<int64_t> lengthMilliseconds(double seconds)
{
    const double ms = std::nearbyint(seconds * 1000.0);  // the default rounding mode: ties to even
    constexpr double limit = 9.2e18;                     // just under 2^63
    // NaN, infinity or a value past the limit would make the conversion to int64_t undefined, so
    // they give nothing instead; 1.5 s gives 1500.
    if (!std::isfinite(ms) || std::fabs(ms) > limit)
        return std::nullopt;
    return int64_t(ms);
}

// A stream that cannot be selected is skipped; its length is stored even when its type cannot be
// read.
void examineStream(EnumVid& record, MediaDetector& detector, int index)
{
    if (!detector.setCurrentStream(index))
        return;
    if (const auto seconds = detector.streamLength()) {
        if (const auto ms = lengthMilliseconds(*seconds))
            record.Duration = *ms;
    }
    const auto type = detector.streamMediaType();
    if (!type)
        return;
    // Each label carries a pointer to the record member it belongs in, so the type decides which
    // field is written.
    const MediaTypeLabel major = MajorTypeLabel(type->majorType);
    record.*major.field = QString::fromLatin1(major.label);
    const MediaTypeLabel sub = SubTypeLabel(type->subType);
    record.*sub.field = QString::fromLatin1(sub.label);
    writeFormat(record, *type);
}

}  // namespace

// Each failure returns what was filled so far: a missing file sets VideoType to "FILE NOT FOUND",
// a failed open sets "ERROR", and no detector or no streams leave the record empty.
EnumVid GetMediaDetails(const QString& fileName, const MediaDetectorFactory& createDetector)
{
    EnumVid record;
    if (platform::kindOfPath(fileName) != platform::PathKind::File) {
        record.VideoType = QStringLiteral("FILE NOT FOUND");
        return record;
    }
    // An empty factory counts the same as one that returns null.
    const std::unique_ptr<MediaDetector> detector = createDetector ? createDetector() : nullptr;
    if (!detector)
        return record;
    if (!detector->setFileName(fileName)) {
        record.VideoType = QStringLiteral("ERROR");
        return record;
    }
    const std::optional<int> streams = detector->outputStreams();
    if (!streams || *streams <= 0)
        return record;
    // Streams are examined in index order, so the last stream wins any field two streams share.
    for (int index = 0; index < *streams; ++index)
        examineStream(record, *detector, index);
    return record;
}

// The default detector is the FFmpeg one.
EnumVid GetMediaDetails(const QString& fileName)
{
    return GetMediaDetails(fileName, CreateFFmpegMediaDetector);
}
