/*
 * The least a program on the same libraries does for one thumbnail of a video's first frame: open
 * and probe the file, decode until the decoder gives the first picture, convert it to full-range
 * RGB with accurate rounding and full chroma, scale it to 250 pixels wide with Lanczos, encode a
 * JPEG at quality 90 and write it, synced. No settings, no toolkit, no threads. The single
 * thumbnail benchmark runs it beside skorrel and ffmpeg: how close skorrel comes to it, and what
 * ratio to ffmpeg the libraries leave room for on the machine at hand.
 *
 * With --first-packet the decoder is drained after the first video packet, so the first picture
 * comes without the decoder's reorder wait. That is only right where no later packet shows before
 * the first one; it measures what skipping the wait would give, not a thumbnail one may trust.
 *
 * Usage: bench_single_floor [--first-packet] VIDEO OUT.jpg
 */
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <jpeglib.h>

enum { kThumbnailWidth = 250, kJpegQuality = 90 };

static int fail(const char *what, int error)
{
    fprintf(stderr, "bench_single_floor: %s: %s\n", what, error < 0 ? av_err2str(error) : "failed");
    return 1;
}

/* Decodes until the first picture; 0 when `frame` holds it. */
static int first_picture(AVFormatContext *format, int stream, AVCodecContext *decoder, AVFrame *frame, int drain)
{
    AVPacket *packet = av_packet_alloc();
    int result = packet ? AVERROR(EAGAIN) : AVERROR(ENOMEM);
    while (result == AVERROR(EAGAIN)) {
        int read = av_read_frame(format, packet);
        if (read == AVERROR_EOF) {
            avcodec_send_packet(decoder, NULL);
        } else if (read < 0) {
            result = read;
            break;
        } else if (packet->stream_index == stream) {
            int sent = avcodec_send_packet(decoder, packet);
            if (sent >= 0 && drain)
                sent = avcodec_send_packet(decoder, NULL);
            if (sent < 0) {
                av_packet_unref(packet);
                result = sent;
                break;
            }
        }
        av_packet_unref(packet);
        result = avcodec_receive_frame(decoder, frame);
        if (result == AVERROR_EOF)
            break;
    }
    av_packet_free(&packet);
    return result;
}

/* The source picture converted with `flags` into a new picture of `format`, `width` x `height`. */
static int convert(const uint8_t *const data[4], const int linesize[4], int source_width, int source_height,
                   enum AVPixelFormat source_format, uint8_t *out[4], int out_linesize[4], int width, int height,
                   enum AVPixelFormat format, int flags)
{
    struct SwsContext *context = sws_getContext(source_width, source_height, source_format, width, height, format,
                                                flags, NULL, NULL, NULL);
    if (!context)
        return AVERROR(EINVAL);
    int result = av_image_alloc(out, out_linesize, width, height, format, 64);
    if (result >= 0)
        result = sws_scale(context, data, linesize, 0, source_height, out, out_linesize);
    sws_freeContext(context);
    return result;
}

static int write_jpeg(const uint8_t *rgb, int linesize, int width, int height, const char *path)
{
    struct jpeg_compress_struct jpeg;
    struct jpeg_error_mgr errors;
    unsigned char *bytes = NULL;
    unsigned long size = 0;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_mem_dest(&jpeg, &bytes, &size);
    jpeg.image_width = (JDIMENSION)width;
    jpeg.image_height = (JDIMENSION)height;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, kJpegQuality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW row = (JSAMPROW)(rgb + (size_t)jpeg.next_scanline * (size_t)linesize);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    errno = 0;
    int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int written = file >= 0 && write(file, bytes, size) == (ssize_t)size && fsync(file) == 0;
    if (file >= 0 && close(file) != 0)
        written = 0;
    free(bytes);
    return written ? 0 : AVERROR(errno ? errno : EIO);  /* a short write sets no errno */
}

int main(int argc, char **argv)
{
    const int drain = argc == 4 && strcmp(argv[1], "--first-packet") == 0;
    if (argc != 3 + drain) {
        fprintf(stderr, "Usage: bench_single_floor [--first-packet] VIDEO OUT.jpg\n");
        return 2;
    }
    const char *video = argv[1 + drain];
    const char *output = argv[2 + drain];
    AVFormatContext *format = NULL;
    int result = avformat_open_input(&format, video, NULL, NULL);
    if (result < 0)
        return fail("open", result);
    if ((result = avformat_find_stream_info(format, NULL)) < 0)
        return fail("probe", result);
    const AVCodec *codec = NULL;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0)
        return fail("no video", stream);
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = (int)i == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    AVCodecContext *decoder = avcodec_alloc_context3(codec);
    if (!decoder)
        return fail("decoder", AVERROR(ENOMEM));
    decoder->thread_count = 1;
    if ((result = avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar)) < 0 ||
        (result = avcodec_open2(decoder, codec, NULL)) < 0)
        return fail("decoder", result);
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return fail("frame", AVERROR(ENOMEM));
    if ((result = first_picture(format, stream, decoder, frame, drain)) < 0)
        return fail("first picture", result);

    uint8_t *rgb[4];
    int rgb_linesize[4];
    result = convert((const uint8_t *const *)frame->data, frame->linesize, frame->width, frame->height, frame->format,
                     rgb, rgb_linesize, frame->width, frame->height, AV_PIX_FMT_RGB24,
                     SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT);
    if (result < 0)
        return fail("conversion", result);
    const int height = (frame->height * kThumbnailWidth + frame->width / 2) / frame->width;
    uint8_t *thumbnail[4];
    int thumbnail_linesize[4];
    result = convert((const uint8_t *const *)rgb, rgb_linesize, frame->width, frame->height, AV_PIX_FMT_RGB24,
                     thumbnail, thumbnail_linesize, kThumbnailWidth, height, AV_PIX_FMT_RGB24, SWS_LANCZOS);
    if (result < 0)
        return fail("scaling", result);
    if ((result = write_jpeg(thumbnail[0], thumbnail_linesize[0], kThumbnailWidth, height, output)) < 0)
        return fail(output, result);

    av_freep(&thumbnail[0]);
    av_freep(&rgb[0]);
    av_frame_free(&frame);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return 0;
}
