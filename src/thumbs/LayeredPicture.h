#pragma once

#include "thumbs/Resampler.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

// A picture in layers: layer 0 (the picture) and at most one more layer, each a 24-bit bitmap
// (Format_BGR888) with an optional separate alpha plane (Format_Grayscale8) and an opacity cap;
// a selection in picture pixels that a crop cuts to; JPEG quality for saving. It paints nothing,
// so a thumbnail can be made without a widget.
class TLayeredPicture {
public:
    TLayeredPicture();

    // The current layer's bitmap; write to it freely.
    QImage& Bitmap();
    const QImage& Bitmap() const;

    void Assign(const QImage& picture);          // layer 0 becomes the picture (alpha kept as a plane)
    void Assign(const TLayeredPicture& other);   // layers and JPEG quality copied
    void Clear();                                // one layer, filled with the background, no alpha
    // The colour a clear fills with and alpha flattens onto; the application's window colour, the
    // same as behind the picture in a view.
    QColor Background() const { return background_; }
    void SetBackground(const QColor& colour) { background_ = colour; }

    void Select(int x1, int y1, int x2, int y2);  // replaces the selection; both corners included
    bool Selected() const { return !selection_.isNull(); }
    QRect Selection() const { return selection_; }
    void CropSel();

    int LayersCount() const { return int(layers_.size()); }
    int LayersAdd();                         // a layer of the picture's size; it becomes current
    void LayersRemove(int index);            // layer 0 stays
    int LayersCurrent() const { return current_; }
    void SetLayersCurrent(int index);
    void SetLayerOpacity(int index, int cap);
    void LayersMerge();                      // layer 1 merged into layer 0 and removed

    void EnableAlphaChannel();               // current layer gets an opaque alpha plane if it has none
    bool HasAlphaChannel() const;
    QImage& AlphaChannel();                  // current layer's plane; null without one
    const QImage& AlphaChannel() const;
    void RemoveAlphaChannel(bool merge);     // merge: flatten onto the background first

    void LoadFromFile(const QString& path);  // platform::AppError naming the file on failure
    void SaveToFileJpeg(const QString& path);  // FileCreateError / platform::AppError on failure
    int JpegQuality() const { return jpegQuality_; }
    void SetJpegQuality(int quality);

    void Resample(int width, int height, TResampleFilter filter);
    void SetTransparentColors(const QColor& low, const QColor& high, int alpha);
    void AddSoftShadow(int radius, int dx, int dy);

    QImage Composed() const;                 // the layers merged, flattened onto the background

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
