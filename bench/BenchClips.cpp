/*
 * Builds ffmpeg arguments for benchmark clips and encodes each clip once. patternFilter turns the
 * frame number into a 4 x 4 grid of dark or bright cells. cameraLikeClip lays that grid over
 * noisy, moving testsrc2 and appends groupOfPictures' keyframe arguments. makeClip runs ffmpeg
 * with the result unless the file already has content.
 */
#include "BenchClips.h"

#include "ProcessRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

QString patternFilter(int width, int height)
{
    // Cells 0 to 11 show bit `cell` of the frame number N as luma 16 or 235, and cells 12 to 15
    // alternate by their parity. Nearest-neighbour scaling keeps the cell edges sharp.
    const QString cell = QStringLiteral("(Y*4+X)");
    return QStringLiteral("format=gray,geq=lum='16+219*if(lt(%1,12),mod(floor(N/pow(2,%1)),2),mod(%1,2))',"
                          "scale=%2:%3:flags=neighbor,setsar=1,format=yuv420p")
        .arg(cell).arg(width).arg(height);
}

QStringList groupOfPictures(int frames)
{
    const QString length = QString::number(frames);
    // Equal -g and -keyint_min with -sc_threshold 0 put keyframes exactly every `frames` pictures.
    return {"-g", length, "-keyint_min", length, "-sc_threshold", "0", "-bf", "3"};
}

BenchClip cameraLikeClip(const QString& file, QSize size, int seconds, int groupFrames)
{
    const QString duration = QString::number(seconds);
    const QString dimensions = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    return {file,
            QStringList{"-f", "lavfi", "-i", "color=c=black:s=4x4:r=25:d=" + duration, "-f", "lavfi", "-i",
                        "testsrc2=s=" + dimensions + ":r=25:d=" + duration, "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000:duration=" + duration, "-filter_complex",
                        "[0:v]" + patternFilter(size.width() / 4, size.height() / 4) +
                            "[pattern];[1:v]noise=alls=6:allf=t+u,format=yuv420p[moving];"
                            "[moving][pattern]overlay=0:0,format=yuv420p[v]",
                        "-map", "[v]", "-map", "2:a", "-c:v", "libx264", "-preset", "medium", "-crf", "23",
                        "-c:a", "aac", "-b:a", "128k"}
                + groupOfPictures(groupFrames),
            QRectF(0, 0, 0.25, 0.25)};
}

void makeClip(const BenchClip& clip)
{
    if (QFileInfo(clip.file).size() > 0)
        return;
    QDir().mkpath(QFileInfo(clip.file).path());
    std::fprintf(stderr, "making %s (once; a few minutes)\n", qPrintable(clip.file));
    // ffmpeg writes to a side file that is renamed only after runProcess returns, so an
    // interrupted or failed encode leaves nothing at clip.file for the size check to skip.
    runProcess(QStringList{"ffmpeg", "-hide_banner", "-y"} + clip.inputsAndEncode + QStringList{clip.file + ".part.mkv"});
    QFile::rename(clip.file + ".part.mkv", clip.file);
}
