#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

#include <functional>

namespace zelk {

struct AppTheme;

// A plain-text label in one of the application's type sizes whose colour is a role of the
// current theme; it takes the new colour in place when the theme switches.
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    using ColourRole = std::function<QColor(const AppTheme &)>;

    ThemedLabel(const QString &text, int pixelSize, QFont::Weight weight, ColourRole colour,
                QWidget *parent = nullptr);

    // Colour roles used by the discovery page.
    static QColor text(const AppTheme &theme);
    static QColor secondaryText(const AppTheme &theme);
    static QColor white(const AppTheme &theme);
};

} // namespace zelk
