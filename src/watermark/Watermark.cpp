/*
 * Draws a text or picture watermark as layer 1 of a LayeredPicture. The layer is filled with
 * KeyColor, and the watermark is painted at a position worked out per axis from its anchor, size
 * and offset. Glyph coverage or the picture's own alpha goes into the layer's alpha, then the key
 * colour is set transparent, an optional shadow is added and the layer's opacity is capped. Text
 * placement uses TextWidth and TextHeight, so MeasureText must run after Lines or Font change.
 */
#include "watermark/Watermark.h"

#include "core/uLibPivex.h"
#include "platform/AppError.h"
#include "thumbs/LayeredPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kEdgeMargin = 5;
// The bound that watermarkPosition clamps every coordinate to.
constexpr int64_t kFarOutside = 1 << 24;

uint8_t effectiveAnchor(uint8_t anchor)
{
    // Anchor codes above AnchorNear are treated as the centre.
    return anchor > TWatermark::AnchorNear ? uint8_t(TWatermark::AnchorCentre) : anchor;
}

// Coverage of the lines drawn from `origin` down, smoothed, as the alpha of a white image.
QImage textCoverage(QSize pictureSize, const QFont& font, const QStringList& lines, QPoint origin)
{
    // Starts fully transparent, so only the pixels the glyphs touch get any alpha.
    QImage coverage(pictureSize, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font);
    int y = origin.y();
    for (const QString& line : lines) {
        // drawText places the baseline, so adding the ascent makes `y` the top of each line; each
        // line moves down by the font height, as MeasureText counts it.
        painter.drawText(QPoint(origin.x(), y + metrics.ascent()), line);
        y += metrics.height();
    }
    return coverage;
}

// The text colour with the coverage as alpha wherever the coverage is above 0.
void paintText(QImage& bitmap, QImage& alpha, const QImage& coverage, const QColor& colour)
{
    // Written as three bytes per pixel in blue, green, red order.
    const uchar bgr[3] = {uchar(colour.blue()), uchar(colour.green()), uchar(colour.red())};
    const int width = bitmap.width();
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        const auto* cover = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        uchar* pixels = bitmap.scanLine(y);
        uchar* alphas = alpha.scanLine(y);
        for (int x = 0; x < width; ++x)
            if (const int a = qAlpha(cover[x])) {
                std::memcpy(pixels + 3 * x, bgr, 3);
                alphas[x] = uchar(a);
            }
    }
}

// The picture and its alpha (opaque without one) copied with its top-left corner at `origin`,
// cut at the layer's edges.
void paintPicture(QImage& bitmap, QImage& alpha, const thumbs::LayeredPicture& picture, QPoint origin)
{
    const QImage& source = picture.bitmap();
    const QImage& sourceAlpha = picture.alphaChannel();
    // Clips a watermark lying partly or wholly outside; with no overlap the rectangle is empty and
    // no row is copied.
    const QRect target = QRect(origin, source.size()).intersected(bitmap.rect());
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const int sy = y - origin.y();
        const int sx = target.left() - origin.x();
        std::memcpy(bitmap.scanLine(y) + 3 * target.left(), source.constScanLine(sy) + 3 * sx, 3 * target.width());
        uchar* alphas = alpha.scanLine(y) + target.left();
        // A picture without alpha is copied fully opaque.
        if (sourceAlpha.isNull())
            std::memset(alphas, 255, target.width());
        else
            std::memcpy(alphas, sourceAlpha.constScanLine(sy) + sx, target.width());
    }
}

}  // namespace

int watermark::watermarkPosition(int extent, uint8_t anchor, int size, int offset)
{
    int64_t reference = 0;
    switch (effectiveAnchor(anchor)) {
    // Worked example: extent 640, AnchorFar, size 100 and offset -55 (from anchorOffset) give 640
    // - 50 - 55 = 535, so the right edge sits at 635, 5 pixels inside.
    case TWatermark::AnchorFar: reference = extent; break;
    case TWatermark::AnchorCentre: reference = extent / 2; break;
    default: reference = 0; break;
    }
    // An offset from an edited settings file may be near the integer limits: stay far outside instead.
    return int(std::clamp<int64_t>(reference - size / 2 + offset, -kFarOutside, kFarOutside));
}

int watermark::anchorOffset(uint8_t anchor, int size)
{
    switch (effectiveAnchor(anchor)) {
    case TWatermark::AnchorFar: return -(size / 2) - kEdgeMargin;
    case TWatermark::AnchorCentre: return 0;
    // AnchorNear with size 100 gives 55, so watermarkPosition yields 0 - 50 + 55 = 5.
    default: return size / 2 + kEdgeMargin;
    }
}

QStringList watermark::linesFromText(const QString& text)
{
    // \r\n is tried before \r, so a CR LF pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // split returns at least one element, so last() is valid; empty text ends up as an empty list.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Image always exists, so CopyFrom can assign into it.
TWatermark::TWatermark() : Image(std::make_unique<thumbs::LayeredPicture>()) {}

TWatermark::~TWatermark() = default;

void TWatermark::CopyFrom(const TWatermark& other)
{
    View = other.View;
    WatermarkType = other.WatermarkType;
    OffsetX = other.OffsetX;
    OffsetY = other.OffsetY;
    OffsetTypeX = other.OffsetTypeX;
    OffsetTypeY = other.OffsetTypeY;
    Font = other.Font;
    FontColor = other.FontColor;
    Lines = other.Lines;
    TextWidth = other.TextWidth;
    TextHeight = other.TextHeight;
    ImageFileName = other.ImageFileName;
    // Image keeps its own LayeredPicture and takes the other's contents, rather than sharing the
    // pointer.
    Image->Assign(*other.Image);
    Transparency = other.Transparency;
    ShadowRadius = other.ShadowRadius;
    ShadowOffsetX = other.ShadowOffsetX;
    ShadowOffsetY = other.ShadowOffsetY;
}

QFont TWatermark::DrawingFont() const
{
    QFont font = Font;
    font.setStyleHint(QFont::SansSerif);  // a Windows face such as "MS Sans Serif" falls back to the system sans
    // A font set in pixels has no point size and is converted at 96 dpi. 10 pt becomes 13.33,
    // rounded to 13 pixels, and the max keeps the size at least 1 pixel.
    const qreal points = Font.pointSizeF() > 0 ? Font.pointSizeF() : Font.pixelSize() * 72.0 / 96.0;
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    return font;
}

void TWatermark::MeasureText()
{
    // Measured with the drawing font, so the size matches what textCoverage draws.
    const QFontMetrics metrics(DrawingFont());
    TextWidth = 0;
    TextHeight = 0;
    for (const QString& line : Lines) {
        TextWidth = std::max(TextWidth, int32_t(metrics.horizontalAdvance(line)));
        TextHeight += metrics.height();
    }
}

bool TWatermark::LoadImage(const QString& path)
{
    try {
        // Only AppError is caught; the message goes through the message route.
        Image->loadFromFile(path);
        return true;
    } catch (const platform::AppError& error) {
        core::routeMessage(QStringLiteral("Unable to load watermark image\r\n") + error.message());
        return false;
    }
}

QSize TWatermark::Size() const
{
    // For text this is only as current as the last MeasureText.
    return WatermarkType == TypeImage ? Image->bitmap().size() : QSize(TextWidth, TextHeight);
}

void TWatermark::ResetOffsets()
{
    // A type-none watermark keeps its offsets.
    if (WatermarkType == TypeNone)
        return;
    const QSize extent = Size();
    OffsetX = watermark::anchorOffset(OffsetTypeX, extent.width());
    OffsetY = watermark::anchorOffset(OffsetTypeY, extent.height());
}

int TWatermark::OpacityCap() const
{
    // The default Transparency of 200 gives a cap of 55.
    return std::clamp(255 - Transparency, 0, 255);
}

void TWatermark::Render(thumbs::LayeredPicture& picture, bool merge) const
{
    if (!Image)
        return;
    // The old layer 1 is removed first, so each render replaces it rather than stacking a new one.
    if (picture.layersCount() > 1)
        picture.layersRemove(1);
    // The layer is still removed when nothing is to be drawn.
    if (WatermarkType == TypeNone || picture.bitmap().isNull())
        return;
    picture.layersAdd();
    picture.EnableAlphaChannel();
    QImage& bitmap = picture.bitmap();
    QImage& alpha = picture.alphaChannel();
    // Every pixel starts as the key colour, and untouched ones stay that way.
    bitmap.fill(QColor::fromRgb(KeyColor));
    const QSize extent = Size();
    const QPoint origin(watermark::watermarkPosition(bitmap.width(), OffsetTypeX, extent.width(), OffsetX),
                        watermark::watermarkPosition(bitmap.height(), OffsetTypeY, extent.height(), OffsetY));
    if (WatermarkType == TypeText)
        paintText(bitmap, alpha, textCoverage(bitmap.size(), DrawingFont(), Lines, origin), FontColor);
    else if (WatermarkType == TypeImage)
        paintPicture(bitmap, alpha, *Image, origin);
    const QColor key = QColor::fromRgb(KeyColor);
    picture.setTransparentColors(key, key, 0);
    if (ShadowRadius > 0)
        picture.AddSoftShadow(ShadowRadius, ShadowOffsetX, ShadowOffsetY);
    // Layer 1 is the watermark layer added above.
    picture.setLayerOpacity(1, OpacityCap());
    if (merge) {
        picture.layersMerge();
        picture.removeAlphaChannel(true);
    }
}

void TWatermark::Render(bool merge) const
{
    // Without a View, nothing is drawn.
    if (View)
        Render(*View, merge);
}

void TWatermark::mergeInto(thumbs::LayeredPicture& picture) const
{
    // Always flattened into layer 0.
    Render(picture, true);
}
