#include "platform/DesignFont.h"

#include <QApplication>

namespace platform {

QFont DesignFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);  // still a narrow sans where the face is missing
    font.setPixelSize(11);
    return font;
}

void useDesignFont()
{
    QApplication::setFont(DesignFont());
}

}  // namespace platform
