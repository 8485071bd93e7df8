/*
 * Keeps at most two layers (layersAdd trims to one before appending), a current index, a selection
 * and a background colour. Edits such as crop, resample, transparency and shadow act only on the
 * current layer, with each alpha plane kept apart from its BGR888 bitmap as a Grayscale8 image.
 * composed() flattens layer 0 onto the background and blends layer 1 over it with its cap, and
 * that result is what saveToFileJpeg writes. Each call that reshapes the layers leaves current_
 * pointing at an existing one.
 */
#include "thumbs/LayeredPicture.h"

#include "thumbs/AlphaOps.h"
#include "thumbs/JpegIO.h"
#include "thumbs/PictureFile.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

// The window colour of the application's palette; without a GUI application (a batch from the
// command line) Qt's own default, which is what the offscreen platform gives.
QColor windowColour()
{
    // Without any application, instance() is null and the cast yields null too, so the fallback is
    // used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Window);
    return QColor(0xEF, 0xEF, 0xEF);
}

}  // namespace

// The background is taken once, here, so later palette changes do not reach an existing picture.
thumbs::LayeredPicture::LayeredPicture() : layers_(1), background_(windowColour())
{
    layers_[0].bitmap = QImage(0, 0, QImage::Format_BGR888);
}

QImage& thumbs::LayeredPicture::bitmap() { return layer().bitmap; }
const QImage& thumbs::LayeredPicture::bitmap() const { return layer().bitmap; }

void thumbs::LayeredPicture::Assign(const QImage& picture)
{
    // All layers, alpha planes and caps are dropped; the JPEG quality and background stay.
    layers_.assign(1, Layer{});
    current_ = 0;
    selection_ = QRect();
    if (picture.hasAlphaChannel()) {
        // Going through ARGB32 gives unpremultiplied colour, which is then split: colour into
        // BGR888, alpha into a one-byte-per-pixel plane.
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        layers_[0].bitmap = argb.convertToFormat(QImage::Format_BGR888);
        layers_[0].alpha = argb.convertToFormat(QImage::Format_Alpha8);
        // Alpha8 and Grayscale8 both use one byte per pixel, so this only relabels the plane
        // without converting it.
        layers_[0].alpha.reinterpretAsFormat(QImage::Format_Grayscale8);
    } else {
        layers_[0].bitmap = picture.convertToFormat(QImage::Format_BGR888);
    }
}

void thumbs::LayeredPicture::Assign(const thumbs::LayeredPicture& other)
{
    // Background is not copied, and any selection is dropped because it belonged to the earlier
    // picture.
    layers_ = other.layers_;
    current_ = other.current_;
    jpegQuality_ = other.jpegQuality_;
    selection_ = QRect();
}

void thumbs::LayeredPicture::clear()
{
    // Layer 0's size is kept even when layer 1 is current: a 640 x 480 picture with two layers
    // becomes one 640 x 480 layer of background colour.
    const QSize size = layers_[0].bitmap.size();
    layers_.assign(1, Layer{QImage(size, QImage::Format_BGR888), QImage(), 255});
    layers_[0].bitmap.fill(background_);
    current_ = 0;
    selection_ = QRect();
}

void thumbs::LayeredPicture::select(int x1, int y1, int x2, int y2)
{
    selection_ = QRect();
    // A request with no width or no height leaves nothing selected; select(10, 10, 10, 50) selects
    // nothing.
    if (x1 == x2 || y1 == y2)
        return;
    // Corners are ordered and both included: select(5, 5, 2, 2) covers (2, 2) to (5, 5), 4 x 4
    // pixels, then is clipped to the current bitmap.
    const QRect wanted(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
    selection_ = wanted.intersected(bitmap().rect());
}

void thumbs::LayeredPicture::CropSel()
{
    if (!selected())
        return;
    Layer& l = layer();
    // Only the current layer and its alpha plane shrink; the other layer keeps its size.
    l.bitmap = l.bitmap.copy(selection_);
    if (!l.alpha.isNull())
        l.alpha = l.alpha.copy(selection_);
    selection_ = QRect();
}

int thumbs::LayeredPicture::layersAdd()
{
    // The new layer takes layer 0's size, with full opacity, no alpha plane and the background
    // colour.
    Layer added{QImage(layers_[0].bitmap.size(), QImage::Format_BGR888), QImage(), 255};
    added.bitmap.fill(background_);
    if (layers_.size() > 1)
        layers_.resize(1);  // at most one extra layer
    layers_.push_back(added);
    current_ = 1;
    return current_;
}

void thumbs::LayeredPicture::layersRemove(int index)
{
    // Layer 0 and indexes out of range are ignored.
    if (index < 1 || index >= layersCount())
        return;
    layers_.erase(layers_.begin() + index);
    current_ = 0;
}

void thumbs::LayeredPicture::setLayersCurrent(int index)
{
    if (index >= 0 && index < layersCount())
        current_ = index;
}

void thumbs::LayeredPicture::setLayerOpacity(int index, int cap)
{
    // Unlike the other layer calls, a bad index here throws std::out_of_range from at(); a cap of
    // 300 is stored as 255.
    layers_.at(size_t(index)).cap = std::clamp(cap, 0, 255);
}

void thumbs::LayeredPicture::layersMerge()
{
    if (layersCount() < 2)
        return;
    const Layer& top = layers_[1];
    // Layer 1's bitmap, alpha plane and cap are blended into layer 0 at (0, 0); layer 0's own
    // alpha plane is left as it was.
    thumbs::blendOnto(layers_[0].bitmap, top.bitmap, top.alpha, top.cap, 0, 0);
    layers_.resize(1);
    current_ = 0;
}

void thumbs::LayeredPicture::EnableAlphaChannel()
{
    if (layer().alpha.isNull())
        layer().alpha = thumbs::opaqueAlpha(layer().bitmap.size());
}

bool thumbs::LayeredPicture::hasAlphaChannel() const { return !layer().alpha.isNull(); }
QImage& thumbs::LayeredPicture::alphaChannel() { return layer().alpha; }
const QImage& thumbs::LayeredPicture::alphaChannel() const { return layer().alpha; }

void thumbs::LayeredPicture::removeAlphaChannel(bool merge)
{
    // Without merge the plane is just dropped, and the stored colours show as they are.
    if (merge && hasAlphaChannel())
        layer().bitmap = thumbs::flatten(layer().bitmap, layer().alpha, background_);
    layer().alpha = QImage();
}

void thumbs::LayeredPicture::loadFromFile(const QString& path) { Assign(thumbs::readPicture(path)); }

// The merged picture is written, not the current layer alone.
void thumbs::LayeredPicture::saveToFileJpeg(const QString& path) { thumbs::writeJpeg(composed(), path, jpegQuality_); }

void thumbs::LayeredPicture::setJpegQuality(int quality) { jpegQuality_ = std::clamp(quality, 1, 100); }

void thumbs::LayeredPicture::Resample(int width, int height, TResampleFilter filter)
{
    Layer& l = layer();
    // Both results are computed before the bitmap is replaced, so a throw from either leaves the
    // bitmap as it was.
    QImage bitmap = ::Resample(l.bitmap, width, height, filter);
    if (!l.alpha.isNull())
        l.alpha = ::Resample(l.alpha, width, height, filter);
    l.bitmap = std::move(bitmap);
    selection_ = QRect();
}

void thumbs::LayeredPicture::setTransparentColors(const QColor& low, const QColor& high, int alpha)
{
    // The plane is created first so the colour range has one to write into.
    EnableAlphaChannel();
    thumbs::setAlphaInColourRange(layer().bitmap, layer().alpha, low, high, alpha);
}

void thumbs::LayeredPicture::AddSoftShadow(int radius, int dx, int dy)
{
    ::AddSoftShadow(layer().bitmap, layer().alpha, radius, dx, dy);
}

QImage thumbs::LayeredPicture::composed() const
{
    QImage picture = thumbs::flatten(layers_[0].bitmap, layers_[0].alpha, background_);
    if (layersCount() > 1)
        thumbs::blendOnto(picture, layers_[1].bitmap, layers_[1].alpha, layers_[1].cap, 0, 0);
    return picture;
}
