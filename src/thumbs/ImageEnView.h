#pragma once

#include "thumbs/LayeredPicture.h"

#include <QImage>
#include <QString>
#include <QWidget>

// The image view: shows one layered picture, merged and centred in a sunken frame on the picture's
// background. Changes made through Picture() show after Update().
class TImageEnView : public QWidget {
    Q_OBJECT
public:
    explicit TImageEnView(QWidget* parent = nullptr);

    TLayeredPicture& Picture() { return picture_; }
    const TLayeredPicture& Picture() const { return picture_; }

    // The main window's calls on its views; each repaints.
    const QImage& Bitmap() const { return picture_.Bitmap(); }
    void Assign(const QImage& picture);
    void Clear();
    void LoadFromFile(const QString& path);  // AppError naming the file on failure

    void Update();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint pictureOrigin(QSize size) const;  // centred, never over the frame

    TLayeredPicture picture_;
};
