#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

#include <functional>

namespace zelk {

struct AppTheme;

// A plain-text label in one of the application's type sizes whose colour is a role of the
// current theme. It paints its text itself with the colour of the theme in force, so a theme
// switch only has to repaint it (a colour set through a style sheet or palette would keep the
// old theme: Qt does not pass an application palette change on to such widgets).
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    using ColourRole = std::function<QColor(const AppTheme &)>;

    ThemedLabel(const QString &text, int pixelSize, QFont::Weight weight, ColourRole colour,
                QWidget *parent = nullptr);

    QColor colour() const;

    // Colour roles used by the discovery page.
    static QColor textColour(const AppTheme &theme);
    static QColor secondaryTextColour(const AppTheme &theme);
    static QColor whiteColour(const AppTheme &theme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColourRole m_colour;
};

} // namespace zelk
