#pragma once

#include <QColor>
#include <QPushButton>

namespace zelk {

// The application's button styles.
class Buttons {
public:
    // Accent-green background (or the given colour), white bold label, corners rounded by 10.
    static QPushButton *filled(const QString &text, const QString &iconName = {},
                               const QColor &background = {});
    // No background; label in the given colour.
    static QPushButton *flat(const QString &text, const QColor &color, bool bold = false);
    // An icon alone, with its tooltip as accessible name.
    static QPushButton *icon(const QString &iconName, int pixelSize, const QColor &color,
                             const QString &tooltip);
};

} // namespace zelk
