// Judging a frame for a thumbnail: blanks, blurred frames and the steps of a fade are told from
// real pictures, and a cut is no fade.
#include "thumbs/FrameQuality.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace thumbs;

// A 640 x 360 scene of hard-edged bars and squares, at `brightness` (0..1) of itself.
QImage scene(double brightness = 1.0, int shift = 0)
{
    // Eight 80-wide bars fill the top 240 rows. Below them is a row of 20 x 20 white squares every
    // 40 pixels at y = 260, moved right by `shift`.
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    const QColor colours[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue, Qt::gray};
    for (int i = 0; i < 8; ++i)
        painter.fillRect(i * 80, 0, 80, 240, colours[i]);
    for (int x = 0; x < 640; x += 40)
        painter.fillRect(x + shift, 260, 20, 20, Qt::white);
    painter.end();
    // Each channel is scaled and truncated, so at 0.3 a channel of 255 becomes 76.
    if (brightness < 1.0) {
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb(int(qRed(line[x]) * brightness), int(qGreen(line[x]) * brightness), int(qBlue(line[x]) * brightness));
        }
    }
    return picture;
}

// A box blur of `radius` pixels each way, as a camera out of focus or a fast pan gives.
QImage blurred(const QImage& picture, int radius)
{
    // Runs two passes, horizontal and then vertical, each averaging 2 * radius + 1 samples. Each
    // pass reads a copy of the previous result, so no pixel is averaged with values already
    // written in the same pass.
    QImage out = picture.copy();
    for (int pass = 0; pass < 2; ++pass) {
        const QImage in = out.copy();
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x) {
                int r = 0, g = 0, b = 0, n = 0;
                for (int d = -radius; d <= radius; ++d) {
                    // Clamping repeats the edge pixel, so n is always 2 * radius + 1 and the edges
                    // are not darkened.
                    const int sx = pass == 0 ? std::clamp(x + d, 0, in.width() - 1) : x;
                    const int sy = pass == 1 ? std::clamp(y + d, 0, in.height() - 1) : y;
                    const QRgb p = in.pixel(sx, sy);
                    r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
                }
                out.setPixel(x, y, qRgb(r / n, g / n, b / n));
            }
    }
    return out;
}

QImage filled(QColor colour)
{
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A dimmed scene and one blurred by radius 1 must still pass. Flat fills and the radius-10 blur, a
// 21-pixel window, must be rejected.
TEST(FrameQuality, BlanksAndBlurredFramesAreToldFromAScene)
{
    const struct {
        const char* what;
        QImage picture;
        bool unfit;
    } cases[] = {
        {"the scene", scene(), false},
        {"the scene in a dim room", scene(0.3), false},
        {"black", filled(Qt::black), true},
        {"white", filled(Qt::white), true},
        {"a one-colour title card", filled(QColor(0x20, 0x50, 0xA0)), true},
        {"the scene out of focus", blurred(scene(), 10), true},
        {"the scene a little soft", blurred(scene(), 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBlankOrBlurred(qualityOf(sketchOf(c.picture))), c.unfit) << c.what;
}

TEST(FrameQuality, AFadeIsToldFromMotionAndFromACut)
{
    // Brightness 0.4, 0.6 and 0.8 change steadily in one direction, which must read as a fade
    // whichever way it runs.
    const LumaSketch dark = sketchOf(scene(0.4)), dim = sketchOf(scene(0.6)), bright = sketchOf(scene(0.8));
    EXPECT_TRUE(isMidTransition(dark, dim, bright)) << "brightening on and on";
    EXPECT_TRUE(isMidTransition(bright, dim, dark)) << "darkening on and on";
    // Moving the squares by 10 and 20 pixels changes the content but not the overall brightness,
    // so it is motion, not a fade.
    const LumaSketch moved = sketchOf(scene(1.0, 10)), movedMore = sketchOf(scene(1.0, 20)), still = sketchOf(scene());
    EXPECT_TRUE(brightnessSteady(still, moved)) << "motion keeps the brightness";
    EXPECT_FALSE(isMidTransition(still, moved, movedMore));
    const LumaSketch black = sketchOf(filled(Qt::black));
    EXPECT_FALSE(brightnessSteady(still, black));
    // Going from still to black changes brightness once and then holds, unlike the steady steps of
    // a fade.
    EXPECT_FALSE(isMidTransition(still, black, black)) << "a cut changes the brightness once";
}

TEST(FrameQuality, AnEmptyPictureIsABlank)
{
    // A null image goes through sketchOf and qualityOf without pixels and must come out judged
    // blank.
    EXPECT_TRUE(isBlankOrBlurred(qualityOf(sketchOf(QImage()))));
}

}  // namespace
