#pragma once

#include <QProxyStyle>

namespace app {

// The application's style, but for one thing: a left click on a slider's groove moves the handle
// to the point clicked, and drags it from there, instead of moving it a page.
class ClickToPositionStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace app
