/*
 * Makes the application's push buttons and keeps their style sheets in step with the theme. Each
 * public maker creates a bare button, then gives followTheme a closure that rebuilds the whole
 * style from the current colours. Icon buttons also keep their icon name and colour as properties
 * on the button itself, so that either can change without the other being known. The closures hold
 * the theme by reference, so it must outlive the buttons.
 */
#include "ui/kit/buttons.h"

#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"

#include <functional>

namespace zelk {

namespace {

// The alpha must be kept, since the hover tints depend on it: black at alpha 128 gives
// "#80000000", where the default format would drop the 80.
QString css(const QColor &color) {
    return color.name(QColor::HexArgb);
}

// The button has no parent yet; whoever receives it must place it in a layout or give it one.
QPushButton *newButton(const QString &text, const QString &accessibleName) {
    auto *button = new QPushButton(text);
    button->setAccessibleName(accessibleName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The border is there at 2px even when transparent, so gaining focus only colours it and does not
// shift the label or change the size.
void styleFlat(QPushButton *button, const AppTheme &theme, const QColor &color, bool bold) {
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 2px solid "
                       "transparent; border-radius: 8px; padding: 0 12px; min-height: 32px; "
                       "font-size: 13px; %2 }"
                       "QPushButton:hover { background: %3; }"
                       "QPushButton:focus { border-color: %4; }")
            .arg(css(color), bold ? QStringLiteral("font-weight: bold;") : QString(),
                 css(AppTheme::withOpacity(color, 0.08)), css(theme.focusRing())));
}

const char *const iconNameProperty = "zelkIconName";
const char *const iconColourProperty = "zelkIconColour";

// Draws the icon from the two properties and the button's icon size, so all three must be set
// before the call.
void paintIcon(QPushButton *button) {
    button->setIcon(material_icon::icon(button->property(iconNameProperty).toString(),
                                        button->iconSize().width(),
                                        button->property(iconColourProperty).value<QColor>()));
}

// The colour is stored before painting because paintIcon reads it from the property. A later
// setIconName then finds the colour of the latest theme.
void styleIcon(QPushButton *button, const AppTheme &theme, const QColor &color) {
    button->setProperty(iconColourProperty, color);
    paintIcon(button);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: 2px solid "
                       "transparent; border-radius: 8px; padding: 6px; }"
                       "QPushButton:hover { background: %1; }"
                       "QPushButton:focus { border-color: %2; }")
            .arg(css(AppTheme::withOpacity(color, 0.08)), css(theme.focusRing())));
}

// There is no text to read out, so the tooltip doubles as the accessible name.
QPushButton *newIconButton(const QString &iconName, int pixelSize, const QString &tooltip) {
    QPushButton *button = newButton(QString(), tooltip);
    button->setIconSize(QSize(pixelSize, pixelSize));
    button->setToolTip(tooltip);
    button->setFlat(true);
    button->setProperty(iconNameProperty, iconName);
    return button;
}

} // namespace

// Text is answered after the switch, which also covers a value outside the enum. With no default
// case, a compiler can still warn when a new Ink is left out.
QColor buttons::colourOf(const AppTheme &theme, Ink ink) {
    switch (ink) {
    case Ink::SecondaryText:
        return theme.secondaryText;
    case Ink::Accent:
        return theme.accentText();
    case Ink::Error:
        return theme.errorText();
    case Ink::Text:
        break;
    }
    return theme.text;
}

QPushButton *buttons::filled(const CurrentTheme &theme, const QString &text,
                             const QString &iconName, const QColor &background) {
    QPushButton *button = newButton(text, text);
    followTheme(button, theme, [button, &theme, iconName, background] {
        // The icon is always white, like the label, so it does not depend on the theme.
        if (!iconName.isEmpty())
            button->setIcon(material_icon::icon(iconName, 20, Qt::white));
        // The default argument is an invalid QColor, which selects the accent fill.
        const QColor fill = background.isValid() ? background : AppTheme::accentFill();
        // The outline sits on the card around the button, in the text colour, which stands out
        // from both the card and the green.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %1; "
                           "border-radius: 10px; padding: 0 20px; min-height: 36px; "
                           "font-weight: bold; font-size: 13px; }"
                           "QPushButton:hover { background: %2; border-color: %2; }"
                           "QPushButton:focus { border-color: %4; }"
                           "QPushButton:disabled { background: %3; border-color: transparent; "
                           "color: white; }")
                .arg(css(fill), css(fill.lighter(110)), css(AppTheme::withOpacity(fill, 0.6)),
                     css(theme.colours().text)));
    });
    return button;
}

QPushButton *buttons::flat(const CurrentTheme &theme, const QString &text, Ink ink, bool bold) {
    QPushButton *button = newButton(text, text);
    button->setFlat(true);
    followTheme(button, theme, [button, &theme, ink, bold] {
        styleFlat(button, theme.colours(), colourOf(theme.colours(), ink), bold);
    });
    return button;
}

QPushButton *buttons::flat(const CurrentTheme &theme, const QString &text, const QColor &color,
                           bool bold) {
    QPushButton *button = newButton(text, text);
    button->setFlat(true);
    // The label colour is fixed, but the focus ring still comes from the theme, so the restyling
    // is needed here too.
    followTheme(button, theme,
                [button, &theme, color, bold] { styleFlat(button, theme.colours(), color, bold); });
    return button;
}

QPushButton *buttons::icon(const CurrentTheme &theme, const QString &iconName, int pixelSize,
                           Ink ink, const QString &tooltip) {
    QPushButton *button = newIconButton(iconName, pixelSize, tooltip);
    followTheme(button, theme, [button, &theme, ink] {
        styleIcon(button, theme.colours(), colourOf(theme.colours(), ink));
    });
    return button;
}

QPushButton *buttons::icon(const CurrentTheme &theme, const QString &iconName, int pixelSize,
                           const QColor &color, const QString &tooltip) {
    QPushButton *button = newIconButton(iconName, pixelSize, tooltip);
    followTheme(button, theme,
                [button, &theme, color] { styleIcon(button, theme.colours(), color); });
    return button;
}

// Only for buttons made by icon(), which carry the colour property. The new name survives theme
// changes, because restyling reads it from the property again.
void buttons::setIconName(QPushButton *button, const QString &iconName) {
    button->setProperty(iconNameProperty, iconName);
    paintIcon(button);
}

} // namespace zelk
