#pragma once

#include <QByteArrayList>
#include <QString>

namespace watermark {

// The filter of the watermark's picture dialog in the "Label|*.a;*.b|..." form: "All graphics" first,
// then one entry per format, for the formats among `readable` (QImageReader's format names) only.
QString pictureDialogFilter(const QByteArrayList& readable);
// The same for the formats that can really be read here.
QString pictureDialogFilter();

}  // namespace watermark
