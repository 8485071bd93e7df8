/*
 * Checks thumbs::isNearlyUniform on 320 x 180 pictures and on a few odd ones. Flat colours, with
 * or without small seeded noise, count as uniform, as do a null picture, a one-pixel picture and a
 * 24-bit copy of white. A dusk gradient, a white bar on black and a red and blue split do not. The
 * helper filled builds the plain and noisy fills, and withPainting paints over a copy of one of
 * them.
 */
#include "thumbs/FrameUniformity.h"

#include <QPainter>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {

QImage filled(QColor colour, int noise = 0)
{
    QImage picture(320, 180, QImage::Format_RGB32);
    // The fixed seed 7 gives the same noise on every run. One offset in [-noise, noise] is added
    // to all three channels and clamped to 0..255.
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int n = noise ? random.bounded(-noise, noise + 1) : 0;
            picture.setPixel(x, y, qRgb(qBound(0, colour.red() + n, 255), qBound(0, colour.green() + n, 255),
                                        qBound(0, colour.blue() + n, 255)));
        }
    return picture;
}

// The picture is taken by value, so the caller's fill is painted over as a copy and not changed.
QImage withPainting(QImage picture, const std::function<void(QPainter&)>& paint)
{
    QPainter painter(&picture);
    paint(painter);
    return picture;
}

struct UniformCase {
    const char* name;
    QImage picture;
    bool uniform;
};

TEST(FrameUniformity, TellsBlankFramesFromScenes)
{
    // A dark but varied vertical gradient, so low brightness alone must not make a frame count as
    // blank.
    QLinearGradient dusk(0, 0, 0, 180);
    dusk.setColorAt(0, QColor(10, 10, 30));
    dusk.setColorAt(1, QColor(60, 40, 40));
    const UniformCase cases[] = {
        {"black", filled(Qt::black), true},
        {"black with encoding noise", filled(QColor(16, 16, 16), 4), true},
        {"white", filled(Qt::white), true},
        {"one colour (a fade to blue)", filled(QColor(20, 40, 160), 3), true},
        {"null", QImage(), true},
        {"a dark scene: a dusk gradient", withPainting(filled(Qt::black), [&](QPainter& p) { p.fillRect(0, 0, 320, 180, dusk); }), false},
        {"a title on black", withPainting(filled(Qt::black), [](QPainter& p) { p.fillRect(60, 70, 200, 40, Qt::white); }), false},
        {"half and half", withPainting(filled(Qt::red), [](QPainter& p) { p.fillRect(0, 90, 320, 90, Qt::blue); }), false},
        {"a one-pixel picture", QImage(1, 1, QImage::Format_RGB32), true},
        {"a 24-bit picture", filled(Qt::white).convertToFormat(QImage::Format_BGR888), true},
    };
    for (const UniformCase& c : cases)
        EXPECT_EQ(thumbs::isNearlyUniform(c.picture), c.uniform) << c.name;
}

}  // namespace
