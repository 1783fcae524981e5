/*
 * Wraps a second instance of the application's style and answers one hint differently, so that
 * scroll bars are transient.
 */
#include "ui/kit/overlay_scroll_style.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>

namespace zelk {

OverlayScrollStyle *OverlayScrollStyle::instance() {
    static QPointer<OverlayScrollStyle> style;
    if (!style) {
        style = new OverlayScrollStyle;
        style->setParent(qApp);
    }
    return style;
}

// QProxyStyle takes ownership of its base style, so it gets a new one rather than the
// application's own.
OverlayScrollStyle::OverlayScrollStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int OverlayScrollStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                  QStyleHintReturn *returnData) const {
    if (hint == SH_ScrollBar_Transient)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace zelk
