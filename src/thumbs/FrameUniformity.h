#pragma once

#include <QImage>

namespace thumbs {

// Whether a frame is almost one colour all over (black, white, a fade, a title card's blank
// background): its brightness and colour barely vary across the picture. Such a frame makes a
// useless thumbnail. A null picture counts as uniform.
bool isNearlyUniform(const QImage& frame);

}  // namespace thumbs
