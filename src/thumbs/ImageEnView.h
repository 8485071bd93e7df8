#pragma once

#include "thumbs/LayeredPicture.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

class QAction;

namespace thumbs {

// The image view: shows one layered picture, merged, in a sunken frame on the picture's background,
// centred. A picture larger than the view is shown scaled down to fit it, or, at actual size, whole
// size with scroll bars. A cleared view shows nothing, and no scroll bar. It takes the keyboard focus
// only when given a focus policy. Changes made through picture() show after Refresh().
class ImageEnView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ImageEnView(QWidget* parent = nullptr);

    LayeredPicture& picture() { return picture_; }
    const LayeredPicture& picture() const { return picture_; }

    // The main window's calls on its views; each repaints.
    const QImage& bitmap() const { return picture_.bitmap(); }
    void Assign(const QImage& picture);
    void clear();
    void loadFromFile(const QString& path);  // platform::AppError naming the file on failure

    void Refresh();

    // Large pictures at their own size with scroll bars instead of scaled to fit.
    void setActualSize(bool actual);
    bool actualSize() const { return actualSize_; }
    // A context menu whose "Actual Size" item switches between the two.
    void addActualSizeItem();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void repaintPicture();
    void updateScrollBars();
    QImage shownPicture() const;
    QPoint pictureOrigin(QSize size) const;  // in the viewport: centred, or where the bars scroll to

    LayeredPicture picture_;
    bool cleared_ = true;     // nothing to show since the last clear()
    bool actualSize_ = false;
    QImage shown_;            // the picture as shown, made at the first paint after a change
    QAction* actualSizeItem_ = nullptr;
};

}  // namespace thumbs
