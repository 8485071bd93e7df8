#pragma once

#include "thumbs/LayeredPicture.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

// The image view: shows one layered picture, merged, in a sunken frame on the picture's background;
// centred when it is smaller than the view, with scroll bars when it is larger. Changes made through
// Picture() show after Update().
class TImageEnView : public QAbstractScrollArea {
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
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    QPoint pictureOrigin(QSize size) const;  // in the viewport: centred, or where the bars scroll to

    TLayeredPicture picture_;
};
