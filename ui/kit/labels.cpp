/*
 * Makes plain-text labels whose colour sits in a style sheet over a transparent background.
 * themed() builds on text() with a placeholder colour, which the sheet set through followTheme()
 * then replaces. Both write colours with css().
 */
#include "ui/kit/labels.h"

#include "ui/kit/fonts.h"

#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"

namespace zelk {

QLabel *labels::text(const QString &text, int pixelSize, QFont::Weight weight, const QColor &color,
                     QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // texts may come from the network
    fonts::resize(label, pixelSize, weight);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    return label;
}

QLabel *labels::themed(const CurrentTheme &theme, const QString &text, int pixelSize, QFont::Weight weight, bool secondary) {
    auto *label = labels::text(text, pixelSize, weight, QColor());
    followTheme(label, theme, [label, &theme, secondary] {
        const AppTheme &colours = theme.colours();
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                 .arg(css(secondary ? colours.secondaryText : colours.text)));
    });
    return label;
}

// Gives #AARRGGBB, alpha first: red at alpha 128 becomes #80ff0000.
QString labels::css(const QColor &color) {
    return color.name(QColor::HexArgb);
}

} // namespace zelk
