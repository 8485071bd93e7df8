#pragma once

#include "thumbs/Resampler.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace thumbs {

// A picture in layers: layer 0 (the picture) and at most one more layer, each a 24-bit bitmap
// (Format_BGR888) with an optional separate alpha plane (Format_Grayscale8) and an opacity cap;
// a selection in picture pixels that a crop cuts to; JPEG quality for saving. It paints nothing,
// so a thumbnail can be made without a widget.
class LayeredPicture {
public:
    LayeredPicture();

    // The current layer's bitmap; write to it freely.
    QImage& bitmap();
    const QImage& bitmap() const;

    void Assign(const QImage& picture);          // layer 0 becomes the picture (alpha kept as a plane)
    void Assign(const LayeredPicture& other);   // layers and JPEG quality copied
    void clear();                                // one layer, filled with the background, no alpha
    // The colour a clear fills with and alpha flattens onto; the application's window colour, the
    // same as behind the picture in a view.
    QColor background() const { return background_; }
    void setBackground(const QColor& colour) { background_ = colour; }

    void select(int x1, int y1, int x2, int y2);  // replaces the selection; both corners included
    bool selected() const { return !selection_.isNull(); }
    QRect selection() const { return selection_; }
    void CropSel();

    int layersCount() const { return int(layers_.size()); }
    int layersAdd();                         // a layer of the picture's size; it becomes current
    void layersRemove(int index);            // layer 0 stays
    int layersCurrent() const { return current_; }
    void setLayersCurrent(int index);
    void setLayerOpacity(int index, int cap);
    void layersMerge();                      // layer 1 merged into layer 0 and removed

    void EnableAlphaChannel();               // current layer gets an opaque alpha plane if it has none
    bool hasAlphaChannel() const;
    QImage& alphaChannel();                  // current layer's plane; null without one
    const QImage& alphaChannel() const;
    void removeAlphaChannel(bool merge);     // merge: flatten onto the background first

    void loadFromFile(const QString& path);  // platform::AppError naming the file on failure
    void saveToFileJpeg(const QString& path);  // FileCreateError / platform::AppError on failure
    int jpegQuality() const { return jpegQuality_; }
    void setJpegQuality(int quality);

    void Resample(int width, int height, TResampleFilter filter);
    void setTransparentColors(const QColor& low, const QColor& high, int alpha);
    void AddSoftShadow(int radius, int dx, int dy);

    QImage composed() const;                 // the layers merged, flattened onto the background

private:
    struct Layer {
        QImage bitmap;
        QImage alpha;
        int cap = 255;
    };
    Layer& layer() { return layers_[size_t(current_)]; }
    const Layer& layer() const { return layers_[size_t(current_)]; }

    std::vector<Layer> layers_;
    int current_ = 0;
    QRect selection_;
    QColor background_;
    int jpegQuality_ = 90;
};

}  // namespace thumbs
