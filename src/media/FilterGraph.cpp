/*
 * Holds at most one PlaybackSession, built from a MediaDecoder opened on a file or on an input
 * stream such as a DVD navigator. `renderFile` and `renderInput` require an active graph and clear
 * the old one. `startSession` then records the picture sizes, builds the description shown in
 * information windows, and creates a session whose frame callback is `present`. `present` keeps
 * the decoded frame, applies the overlay, and hands the frame to an attached sample grabber and
 * then to the window. Transport and volume calls reach the session only when one exists, and
 * transport calls throw when the graph is inactive.
 */
#include "media/FilterGraph.h"

#include "media/SoundOutput.h"
#include "media/MediaError.h"
#include "media/SampleGrabber.h"
#include "media/VideoRenderer.h"

#include <QFileInfo>
#include <algorithm>

namespace media {

FilterGraph::FilterGraph(QObject* parent) : QObject(parent) {}

FilterGraph::~FilterGraph()
{
    // The session is dropped first, so no frame callback reaches the window or components while
    // they are being released.
    session_.reset();
    if (window_)
        window_->releasedByGraph();
    // The loop relies on setFilterGraph(nullptr) detaching the component, which shrinks
    // `components_` until it is empty.
    while (!components_.empty())
        components_.back()->setFilterGraph(nullptr);
}

void FilterGraph::setActive(bool active)
{
    // Deactivating clears the graph before lowering the flag. Activating leaves the current
    // contents as they are.
    if (!active)
        clearGraph();
    active_ = active;
}

void FilterGraph::requireActive() const
{
    if (!active_)
        throw EMediaError::fromCode(E_UNEXPECTED_GRAPH);
}

void FilterGraph::renderFile(const QString& path)
{
    requireActive();
    clearGraph();
    // The refused class ids apply only while blocking is on. A file decodes every picture using
    // the configured decoder threads.
    startSession(MediaDecoder::open(path, blockFilters_ ? refused_ : QStringList(), soundFormat(),
                                    DecodeMode::EveryPicture, decoderThreads_),
                 QFileInfo(path).fileName(), path);
}

void FilterGraph::renderInput(std::shared_ptr<InputStream> input, const QString& sourceName, const QString& sourcePath)
{
    requireActive();
    clearGraph();
    // An input stream is opened without a decode mode or thread setting.
    startSession(MediaDecoder::open(std::move(input), blockFilters_ ? refused_ : QStringList(), soundFormat()),
                 sourceName, sourcePath);
}

std::optional<AudioFormat> FilterGraph::soundFormat() const
{
    // Without a sound output there is no format, and the decoder is opened for silence.
    return sound_ ? sound_->deviceFormat() : std::nullopt;
}

void FilterGraph::startSession(std::unique_ptr<MediaDecoder> decoder, const QString& sourceName, const QString& sourcePath)
{
    // Without video, StreamPicture is built from null. videoSize_ is set empty, while the coded
    // size is taken from `picture.stored` either way.
    const StreamPicture picture = StreamPicture::of(decoder->hasVideo() ? decoder->videoStream() : nullptr);
    videoSize_ = decoder->hasVideo() ? picture.displayedSize() : QSize();
    codedVideoSize_ = picture.stored;
    streamLeftOut_ = decoder->streamLeftOut();
    // Description comes before the session and reflects the window and components attached at this
    // moment.
    describe(*decoder, sourceName, sourcePath);
    // The callback captures `this`. It stays valid because the graph owns the session and resets
    // it first on destruction.
    session_ = std::make_shared<PlaybackSession>(std::move(decoder), [this](const QImage& frame) { present(frame); },
                                                 pictureOptions_, sound_);
    // A fresh session starts at the volume set earlier, even if it was set while no session
    // existed.
    session_->setGain(volumeGain(volume_));
    connect(session_.get(), &PlaybackSession::complete, this, &FilterGraph::graphComplete);
}

void FilterGraph::play()
{
    requireActive();
    if (session_)
        session_->run();
}

void FilterGraph::pause()
{
    requireActive();
    if (session_)
        session_->pause();
}

void FilterGraph::setTakingStills(bool stills)
{
    requireActive();
    if (session_)
        session_->setTakingStills(stills);
}

void FilterGraph::stop()
{
    requireActive();
    if (session_)
        session_->stop();
}

GraphState FilterGraph::state() const
{
    // Inactive gives Uninitialised. Active with nothing rendered gives Stopped.
    if (!active_)
        return GraphState::Uninitialised;
    return session_ ? session_->state() : GraphState::Stopped;
}

bool FilterGraph::getState(std::chrono::milliseconds timeout, GraphState& state)
{
    // With no session nothing is pending, so the call succeeds at once.
    const bool complete = !session_ || session_->waitForState(timeout);
    state = this->state();
    return complete;
}

void FilterGraph::setVolume(int volume)
{
    // The value is clamped, so 12000 becomes 10000 and -5 becomes 0. It is stored even without a
    // session.
    volume_ = std::clamp(volume, 0, 10000);
    if (session_)
        session_->setGain(volumeGain(volume_));
}

uint32_t FilterGraph::seekCapabilities() const
{
    uint32_t capabilities = 0;
    // Without a session the capabilities stay 0.
    if (const auto seeking = querySeeking())
        seeking->getCapabilities(capabilities);
    return capabilities;
}

void FilterGraph::clearGraph()
{
    // Resetting the session stops playback. The overlay is dropped too, so a DVD highlight does
    // not carry over to the next file.
    session_.reset();
    overlay_ = nullptr;
    lastFrame_ = QImage();
    description_.clear();
    videoSize_ = QSize();
    codedVideoSize_ = QSize();
    streamLeftOut_ = false;
}

std::shared_ptr<MediaSeeking> FilterGraph::querySeeking() const
{
    // Each call creates a new MediaSeeking that shares the current session.
    return session_ ? std::make_shared<MediaSeeking>(session_) : nullptr;
}

void FilterGraph::attachVideoWindow(VideoRenderer* window)
{
    // A different window attached before is told it was released. Attaching the same window again
    // does nothing to it.
    if (window_ && window_ != window)
        window_->releasedByGraph();
    window_ = window;
}

void FilterGraph::detachVideoWindow(VideoRenderer* window)
{
    // Only the window attached now is detached. Any other pointer is ignored.
    if (window_ == window)
        window_ = nullptr;
}

void FilterGraph::attachComponent(GraphComponent* component)
{
    // Duplicates are not checked. Detaching removes every copy of the pointer.
    components_.push_back(component);
}

void FilterGraph::detachComponent(GraphComponent* component)
{
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}

GraphComponent* FilterGraph::component(GraphComponent::Kind kind) const
{
    // Returns the first attached component of that kind, in attach order.
    for (GraphComponent* candidate : components_) {
        if (candidate->kind() == kind)
            return candidate;
    }
    return nullptr;
}

void FilterGraph::refreshOverlay()
{
    // Until a frame has been presented there is nothing to repaint.
    if (!lastFrame_.isNull())
        present(lastFrame_);
}

void FilterGraph::present(const QImage& decoded)
{
    // The stored frame has no overlay, so a refresh paints the current highlight onto a clean
    // picture.
    lastFrame_ = decoded;
    // QImage is copy-on-write, so painting the overlay detaches `frame` and leaves `lastFrame_`
    // unchanged.
    QImage frame = decoded;
    if (overlay_)
        overlay_(frame);
    // The static_cast relies on the component of kind SampleGrabber being a SampleGrabber.
    if (auto* grabber = static_cast<SampleGrabber*>(component(GraphComponent::Kind::SampleGrabber)))
        grabber->receive(frame);
    if (window_)
        window_->present(frame);
}

// The filters that play the file, as the graph information windows show them.
void FilterGraph::describe(const MediaDecoder& decoder, const QString& sourceName, const QString& sourcePath)
{
    // This program's own filters take their library path from the address of
    // registerGraphComponents.
    Filter* source = description_.addFilter(sourceName, clsid::FileSource,
                                            reinterpret_cast<const void*>(&registerGraphComponents));
    source->fileName = sourcePath;
    Pin* sourceOut = source->addPin(QStringLiteral("Output"), PinDirection::Output);
    // The demultiplexer's class id is derived from the demuxer name, and its library path from the
    // demuxer object.
    Filter* demuxer = description_.addFilter(QStringLiteral("FFmpeg Demultiplexer (%1)").arg(decoder.demuxerName()),
                                             demuxerClassId(decoder.demuxerName()), decoder.demuxer());
    GraphDescription::connect(sourceOut, demuxer->addPin(QStringLiteral("Input"), PinDirection::Input),
                              streamSubType(decoder.demuxerName()));
    if (const auto& video = decoder.videoChoice()) {
        Filter* videoDecoder = description_.addFilter(QStringLiteral("FFmpeg Video Decoder (%1)").arg(video->codecName),
                                                      decoderClassId(video->codec), video->codec);
        GraphDescription::connect(demuxer->addPin(QStringLiteral("Video"), PinDirection::Output),
                                  videoDecoder->addPin(QStringLiteral("Input"), PinDirection::Input),
                                  compressedSubType(video->codecTag, video->codec));
        // `upstream` is the open output pin that the next filter in the video path connects to.
        Pin* upstream = videoDecoder->addPin(QStringLiteral("Output"), PinDirection::Output);
        const QUuid rgb = decodedVideoSubType();
        // Each call inserts a filter after `upstream` and moves `upstream` to the new filter's
        // output. Every link carries the RGB subtype.
        auto chain = [&](const QString& name, const QString& id) {
            Filter* filter = description_.addFilter(name, id, reinterpret_cast<const void*>(&registerGraphComponents));
            GraphDescription::connect(upstream, filter->addPin(QStringLiteral("Input"), PinDirection::Input), rgb);
            upstream = filter->addPin(QStringLiteral("Output"), PinDirection::Output);
        };
        // The converter goes before the grabber, and each appears only when that component is
        // attached.
        if (component(GraphComponent::Kind::ColorSpaceConverter))
            chain(QStringLiteral("Color Space Converter"), clsid::ColorSpaceConverter);
        if (component(GraphComponent::Kind::SampleGrabber))
            chain(QStringLiteral("SampleGrabber"), clsid::SampleGrabber);
        // The renderer's name and class follow whether the attached window mixes.
        const bool mixing = window_ && window_->mixing();
        Filter* renderer = description_.addFilter(mixing ? QStringLiteral("Video Mixing Renderer 9") : QStringLiteral("Video Renderer"),
                                                  mixing ? clsid::VideoMixingRenderer9 : clsid::VideoRenderer,
                                                  reinterpret_cast<const void*>(&registerGraphComponents));
        GraphDescription::connect(upstream, renderer->addPin(QStringLiteral("Input"), PinDirection::Input), rgb);
    }
    // Audio runs straight from decoder to renderer, with PCM on the decoded link.
    if (const auto& audio = decoder.audioChoice()) {
        Filter* audioDecoder = description_.addFilter(QStringLiteral("FFmpeg Audio Decoder (%1)").arg(audio->codecName),
                                                      decoderClassId(audio->codec), audio->codec);
        GraphDescription::connect(demuxer->addPin(QStringLiteral("Audio"), PinDirection::Output),
                                  audioDecoder->addPin(QStringLiteral("Input"), PinDirection::Input),
                                  compressedSubType(audio->codecTag, audio->codec));
        Filter* renderer = description_.addFilter(QStringLiteral("Audio Renderer"), clsid::AudioRenderer,
                                                  reinterpret_cast<const void*>(&registerGraphComponents));
        GraphDescription::connect(audioDecoder->addPin(QStringLiteral("Output"), PinDirection::Output),
                                  renderer->addPin(QStringLiteral("In"), PinDirection::Input), decodedAudioSubType());
    }
}

}  // namespace media

#include "moc_FilterGraph.cpp"
