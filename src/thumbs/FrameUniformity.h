#pragma once

#include <QImage>

// Whether a frame is almost one colour all over (black, white, a fade, a title card's blank
// background): its brightness and colour barely vary across the picture. Such a frame makes a
// useless thumbnail. A null picture counts as uniform.
bool IsNearlyUniform(const QImage& frame);
