/*
 * Keeps a display model of a playing graph as filters with pins joined by media subtypes.
 * `addFilter` also registers the filter's class with the ComponentRegistry when the class is
 * unknown. The free functions map demuxer names and codec tags to subtypes.
 * `registerGraphComponents` registers this program's own classes and then every FFmpeg demuxer and
 * decoder.
 */
#include "media/GraphDescription.h"

#include "media/MediaDecoder.h"
#include "media/MediaTypeGuids.h"
#include "media/SampleGrabber.h"
#include "platform/ComponentRegistry.h"

#include <functional>
#include <tuple>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace media {

Pin* Filter::addPin(const QString& pinName, PinDirection direction)
{
    // Pins and filters are held by unique_ptr, so the returned pointers stay valid as the vectors
    // grow.
    pins.push_back(std::make_unique<Pin>(Pin{pinName, direction, this, QUuid(), nullptr}));
    return pins.back().get();
}

Filter* GraphDescription::addFilter(const QString& name, const QString& classId, const void* codeAddress)
{
    // The library path is found from the code address given.
    const QString library = platform::libraryPathOf(codeAddress);
    auto& registry = platform::ComponentRegistry::instance();
    if (!registry.find(classId))  // a class registered at start-up keeps its factory
        registry.registerClass({classId, name, library});
    auto filter = std::make_unique<Filter>();
    filter->name = name;
    filter->classId = classId;
    filter->libraryPath = library;
    filters_.push_back(std::move(filter));
    return filters_.back().get();
}

void GraphDescription::connect(Pin* output, Pin* input, const QUuid& subType)
{
    // The link is recorded on both pins, and both carry the same subtype.
    output->connectedTo = input;
    input->connectedTo = output;
    output->subType = subType;
    input->subType = subType;
}

const Filter* GraphDescription::findByClassId(const QString& classId) const
{
    for (const auto& filter : filters_) {
        // Class ids are compared without regard to case.
        if (filter->classId.compare(classId, Qt::CaseInsensitive) == 0)
            return filter.get();
    }
    return nullptr;
}

QUuid streamSubType(const QString& demuxerName)
{
    static const std::pair<QString, QUuid> known[] = {
        {QStringLiteral("avi"), mediaguid::e436(0xE436EB88)},
        {QStringLiteral("mpeg"), mediaguid::e436(0xE436EB84)},
        {QStringLiteral("mpegvideo"), mediaguid::e436(0xE436EB86)},
        {QStringLiteral("mpegts"), mediaguid::mpeg2(0xE06D8023)},
        {QStringLiteral("wav"), mediaguid::e436(0xE436EB8B)},
        {QStringLiteral("asf"), QUuid(0x3DB80F90, 0x9412, 0x11D1, 0xAD, 0xED, 0x00, 0x00, 0xF8, 0x75, 0x4B, 0x99)},
    };
    // Demuxer names must match exactly, case included.
    for (const auto& [name, subType] : known) {
        if (name == demuxerName)
            return subType;
    }
    return QUuid();  // any other container: the null subtype, as for a file the platform does not know
}

QUuid compressedSubType(uint32_t containerTag, const AVCodec* codec)
{
    // A tag from the container takes priority. Otherwise the tag comes from FFmpeg's RIFF tables.
    if (containerTag != 0)
        return mediaguid::fromTag(containerTag);
    if (codec == nullptr)
        return QUuid();
    // av_codec_get_tag expects null-terminated arrays of tables.
    const AVCodecTag* const video[] = {avformat_get_riff_video_tags(), nullptr};
    const AVCodecTag* const audio[] = {avformat_get_riff_audio_tags(), nullptr};
    // Audio codecs use the audio table and every other type uses the video table. A tag of 0 means
    // none was found.
    const unsigned tag = av_codec_get_tag(codec->type == AVMEDIA_TYPE_AUDIO ? audio : video, codec->id);
    return tag != 0 ? mediaguid::fromTag(tag) : QUuid();
}

QUuid decodedVideoSubType()
{
    return mediaguid::SubRGB32;
}

QUuid decodedAudioSubType()
{
    return mediaguid::fromTag(1);  // WAVE_FORMAT_PCM
}

void registerGraphComponents()
{
    auto& registry = platform::ComponentRegistry::instance();
    const QString own = platform::libraryPathOf(reinterpret_cast<const void*>(&registerGraphComponents));
    using Factory = std::function<std::shared_ptr<void>()>;
    // Classes with an empty factory are registered without a way to create them. Only
    // SampleGrabber and the converter can be constructed.
    const std::tuple<QString, QString, Factory> ownClasses[] = {
        {clsid::FileSource, QStringLiteral("File Source (Async.)"), {}},
        {clsid::SampleGrabber, QStringLiteral("SampleGrabber"), [] { return std::make_shared<SampleGrabber>(); }},
        {clsid::VideoRenderer, QStringLiteral("Video Renderer"), {}},
        {clsid::VideoMixingRenderer9, QStringLiteral("Video Mixing Renderer 9"), {}},
        {clsid::ColorSpaceConverter, QStringLiteral("Color Space Converter"),
         [] { return std::make_shared<FilterColorSpaceConverter>(); }},
        {clsid::AudioRenderer, QStringLiteral("Audio Renderer"), {}},
    };
    for (const auto& [id, name, factory] : ownClasses)
        registry.registerClass({id, name, own, factory});
    void* opaque = nullptr;
    // The same `opaque` iteration state must be reset before iterating codecs.
    while (const AVInputFormat* demuxer = av_demuxer_iterate(&opaque)) {
        const QString name = QString::fromUtf8(demuxer->name);
        registry.registerClass({demuxerClassId(name), QStringLiteral("FFmpeg Demultiplexer (%1)").arg(name),
                                platform::libraryPathOf(demuxer)});
    }
    opaque = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&opaque)) {
        // Encoders are skipped, so only decoders are registered.
        if (av_codec_is_decoder(codec))
            registry.registerClass({decoderClassId(codec), QStringLiteral("FFmpeg Decoder (%1)").arg(QString::fromUtf8(codec->name)),
                                    platform::libraryPathOf(codec)});
    }
}

}  // namespace media
