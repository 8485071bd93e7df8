/*
 * Answers the left button for the slider absolute-set hint and passes every other hint on to
 * QProxyStyle.
 */
#include "app/ClickToPositionStyle.h"

int app::ClickToPositionStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                          QStyleHintReturn* returnData) const
{
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
