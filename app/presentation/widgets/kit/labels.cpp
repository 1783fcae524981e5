/*
 * Makes plain text labels with a given size, weight and colour, and turns colours into style sheet
 * text.
 */
#include "presentation/widgets/kit/labels.h"

namespace zelk {

QLabel *Labels::text(const QString &text, int pixelSize, QFont::Weight weight, const QColor &color,
                     QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // texts may come from the network
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    return label;
}

// Alpha comes first, as Qt style sheets read it: opaque red gives #ffff0000.
QString Labels::css(const QColor &color) {
    return color.name(QColor::HexArgb);
}

} // namespace zelk
