#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

// A clip a benchmark makes once with ffmpeg and keeps: encoding one as expensive as real footage
// takes minutes.
struct BenchClip {
    QString file;
    QStringList inputsAndEncode;  // ffmpeg's arguments between "-y" and the output file
    QRectF patternArea;           // where the frame-number pattern sits, as fractions of the picture
};

// The frame-number pattern (4 x 4 cells, see FramePattern.h) at the given size, square pixels.
QString patternFilter(int width, int height);

// ffmpeg's arguments for groups of `frames` pictures with three B-frames and no scene-cut keyframes.
QStringList groupOfPictures(int frames);

// Like a camera's footage, made as `file`: every pixel moves and carries grain, x264 medium at CRF 23,
// an AAC track; the pattern is its top-left quarter.
BenchClip cameraLikeClip(const QString& file, QSize size, int seconds, int groupFrames);

void makeClip(const BenchClip& clip);
