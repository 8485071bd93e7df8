// The cost of turning one decoded 1920 x 1080 frame into the picture handed on, per delivered frame:
// the plain swscale conversion with its default coefficients (what frames got before the stream's
// colour description, display aspect and orientation were honoured) beside the display conversion
// for an 8-bit BT.709 frame, a 10-bit one, an interlaced one and a PQ one.
#include "media/DisplayPicture.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A frame with gradients in every plane, so no path can skip work on flat input.
media::FramePtr makeFrame(AVPixelFormat format, AVColorTransferCharacteristic transfer, bool interlaced)
{
    media::FramePtr frame(av_frame_alloc());
    if (!frame)
        throw std::runtime_error("no frame");
    frame->width = kWidth;
    frame->height = kHeight;
    frame->format = format;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::runtime_error("no frame");
    const bool deep = format != AV_PIX_FMT_YUV420P;
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane ? kWidth / 2 : kWidth;
        const int height = plane ? kHeight / 2 : kHeight;
        for (int y = 0; y < height; ++y) {
            uint8_t* row = frame->data[plane] + y * frame->linesize[plane];
            for (int x = 0; x < width; ++x) {
                const int value = 16 + (x + y * (plane + 1)) % 200;
                if (deep)
                    reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value * 4);
                else
                    row[x] = static_cast<uint8_t>(value);
            }
        }
    }
    frame->colorspace = transfer == AVCOL_TRC_SMPTE2084 ? AVCOL_SPC_BT2020_NCL : AVCOL_SPC_BT709;
    frame->color_primaries = transfer == AVCOL_TRC_SMPTE2084 ? AVCOL_PRI_BT2020 : AVCOL_PRI_BT709;
    frame->color_trc = transfer;
    frame->color_range = AVCOL_RANGE_MPEG;
    frame->interlaced_frame = interlaced;
    frame->top_field_first = 1;
    frame->pts = 0;
    return frame;
}

void BM_PlainSwscale(benchmark::State& state)
{
    const media::FramePtr frame = makeFrame(AV_PIX_FMT_YUV420P, AVCOL_TRC_BT709, false);
    SwsContext* converter = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUV420P, kWidth, kHeight, AV_PIX_FMT_RGB32,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr);
    uint8_t* planes[4] = {};
    int strides[4] = {};
    av_image_alloc(planes, strides, kWidth, kHeight, AV_PIX_FMT_RGB32, 64);
    for (auto _ : state)
        sws_scale(converter, frame->data, frame->linesize, 0, kHeight, planes, strides);
    av_freep(&planes[0]);
    sws_freeContext(converter);
}
BENCHMARK(BM_PlainSwscale)->Unit(benchmark::kMillisecond);

enum Kind { Sdr8, Sdr10, Interlaced, Pq };

void BM_DisplayPicture(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    const AVPixelFormat format = kind == Sdr8 || kind == Interlaced ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV420P10LE;
    const media::FramePtr frames[3] = {makeFrame(format, kind == Pq ? AVCOL_TRC_SMPTE2084 : AVCOL_TRC_BT709, kind == Interlaced),
                                       makeFrame(format, kind == Pq ? AVCOL_TRC_SMPTE2084 : AVCOL_TRC_BT709, kind == Interlaced),
                                       makeFrame(format, kind == Pq ? AVCOL_TRC_SMPTE2084 : AVCOL_TRC_BT709, kind == Interlaced)};
    media::DisplayPicture picture(media::StreamPicture{}, media::PictureOptions{});
    int64_t pts = 0;
    for (auto _ : state) {
        // Frames one after another, as playback delivers them.
        frames[0]->pts = pts - 1;
        frames[1]->pts = pts;
        frames[2]->pts = pts + 1;
        ++pts;
        const QImage image = picture.show(frames[0].get(), *frames[1], frames[2].get());
        if (image.width() != kWidth)
            state.SkipWithError("conversion failed");
    }
    state.SetLabel(kind == Sdr8 ? "8-bit BT.709" : kind == Sdr10 ? "10-bit BT.709" : kind == Interlaced ? "interlaced 8-bit" : "10-bit PQ");
}
BENCHMARK(BM_DisplayPicture)->Arg(Sdr8)->Arg(Sdr10)->Arg(Interlaced)->Arg(Pq)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
