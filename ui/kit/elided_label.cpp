/*
 * Fits a text to the label's width, cutting it anew from m_fullText after a resize or font change,
 * so a widened label regains its words.
 */
#include "ui/kit/elided_label.h"

#include <QEvent>

namespace zelk {

namespace {
constexpr int shortestWidth = 24;
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent), m_fullText(text) {
    setAccessibleName(text);
}

// Measures the full text, not the shown one; otherwise a label once cut would ask for just its
// shortened width.
QSize ElidedLabel::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(m_fullText) + 1, QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(shortestWidth, QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide() {
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, width());
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

} // namespace zelk
