#pragma once

#include <QString>

// Writes the thumbnail of the video `input` to `output` as a PNG of at most size x size pixels.
// `output` is written whole or not at all. Raises platform::AppError (or EMediaError) saying why it could not.
void WriteVideoThumbnail(const QString& input, int size, const QString& output);
