// The utility routine that works on an edit box, apart from the others, so that a program with no
// window links no widget code through them.
#include "core/uLibPivex.h"

#include <QLineEdit>

int ClampEditInt(QLineEdit* edit, int minimum, int maximum, int fallback)
{
    const int value = core::clampedValue(core::integerIn(edit->text()), minimum, maximum, fallback);
    edit->setText(QString::number(value));
    return value;
}
