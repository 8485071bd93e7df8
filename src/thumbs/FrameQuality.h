#pragma once

#include <QImage>
#include <vector>

// Whether a frame makes a good thumbnail, judged the way a person picks one: not a blank (black,
// white, one colour), not blurred, not caught in the middle of a fade. Every measure works on a
// small picture of the frame's brightness, so judging costs far less than decoding the frame.
namespace thumbs {

// A frame's brightness (BT.601 luma, 0..255) averaged to 320 columns at the most.
struct LumaSketch {
    int width = 0;
    int height = 0;
    std::vector<float> luma;  // row by row

    double mean() const;
};

LumaSketch sketchOf(const QImage& frame);

struct FrameQuality {
    double spread = 0;     // standard deviation of the brightness
    // The variance of the sketch's Laplacian over that of its brightness: the fine detail that blur
    // takes away, whatever the scene's contrast.
    double sharpness = 0;
};

FrameQuality qualityOf(const LumaSketch& sketch);

// Blank or blurred: a frame no thumbnail should show, whatever comes after it.
bool isBlankOrBlurred(const FrameQuality& quality);

// Whether the brightness stays within what motion changes from one sample (120 ms) to the next.
bool brightnessSteady(const LumaSketch& frame, const LumaSketch& next);
// Mid-fade: the brightness moves on the same way, and by more than motion moves it, over the two
// samples after the frame (a cut moves it once; a fade keeps moving it).
bool isMidTransition(const LumaSketch& frame, const LumaSketch& next, const LumaSketch& afterNext);

}  // namespace thumbs
