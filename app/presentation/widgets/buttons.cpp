/*
 * Creates push buttons in three styles, each described by a style sheet filled in from the given
 * colours. The buttons are returned without a parent, so the caller has to place them in a layout
 * or give them one. Hover shades are derived from the base colour, so a caller supplies only one.
 */
#include "buttons.h"

#include "app_theme.h"
#include "material_icon.h"

namespace zelk {

QPushButton *Buttons::filled(const QString &text, const QString &iconName,
                             const QColor &background) {
    auto *button = new QPushButton(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    // An empty icon name leaves the button with text alone.
    if (!iconName.isEmpty())
        button->setIcon(MaterialIcon::icon(iconName, 20, Qt::white));
    // A default-constructed QColor is invalid, which is how an omitted background selects the
    // accent green.
    const QColor fill = background.isValid() ? background : AppTheme::accentGreen();
    // Hover is the fill made 10 % lighter and disabled is the fill at 60 % opacity. The plain
    // name() leaves out the alpha channel, so a translucent background is drawn opaque; the
    // disabled shade needs HexArgb to keep its opacity.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: "
                       "10px; padding: 0 20px; min-height: 40px; font-weight: bold; font-size: 13px; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:disabled { background: %3; color: white; }")
            .arg(fill.name(), fill.lighter(110).name(),
                 AppTheme::withOpacity(fill, 0.6).name(QColor::HexArgb)));
    return button;
}

// Bold adds one more declaration to the style sheet, and otherwise an empty string fills its
// place. The hover tint is the label colour at 8 %, written as HexArgb because without the alpha
// it would be a solid block of that colour.
QPushButton *Buttons::flat(const QString &text, const QColor &color, bool bold) {
    auto *button = new QPushButton(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                       "border-radius: 8px; padding: 0 14px; min-height: 36px; font-size: 13px; %2 }"
                       "QPushButton:hover { background: %3; }")
            .arg(color.name(), bold ? QStringLiteral("font-weight: bold;") : QString(),
                 AppTheme::withOpacity(color, 0.08).name(QColor::HexArgb)));
    return button;
}

// The icon is drawn at pixelSize and the icon size is set to the same value, so it is not shown at
// the style's default size. The button has no text, so the tooltip is what gives it a name for
// screen readers.
QPushButton *Buttons::icon(const QString &iconName, int pixelSize, const QColor &color,
                           const QString &tooltip) {
    auto *button = new QPushButton;
    button->setIcon(MaterialIcon::icon(iconName, pixelSize, color));
    button->setIconSize(QSize(pixelSize, pixelSize));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; "
                                         "border-radius: 8px; padding: 8px; }"
                                         "QPushButton:hover { background: %1; }")
                              .arg(AppTheme::withOpacity(color, 0.08).name(QColor::HexArgb)));
    return button;
}

} // namespace zelk
