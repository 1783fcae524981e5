#pragma once

#include <QProxyStyle>

namespace zelk {

// The application's style with scroll bars drawn over the content instead of beside it, so
// that a scrolling list keeps the full width of the header above it.
class OverlayScrollStyle : public QProxyStyle {
    Q_OBJECT
public:
    static OverlayScrollStyle *instance();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

private:
    OverlayScrollStyle();
};

} // namespace zelk
