#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QMargins>

#include <functional>

namespace zelk {

class CurrentTheme;

struct AppTheme;

// A plain-text label in one of the application's type sizes whose colour is a role of the
// current theme. It paints its text itself with the colour of the theme in force, so a theme
// switch only has to repaint it (a colour set through a style sheet or palette would keep the
// old theme: Qt does not pass an application palette change on to such widgets).
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    using ColourRole = std::function<QColor(const AppTheme &)>;

    ThemedLabel(const CurrentTheme &theme, const QString &text, int pixelSize, QFont::Weight weight, ColourRole colour,
                QWidget *parent = nullptr);

    QColor colour() const;

    // Colour roles used by the discovery page.
    static QColor textColour(const AppTheme &theme);
    static QColor secondaryTextColour(const AppTheme &theme);
    static QColor whiteColour(const AppTheme &theme);

    // A wrapped label's height for a width, laid out once for each width: the layouts above a
    // wrapped label ask for the same few widths hundreds of times while the window is set up.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    // What a height depends on besides the width.
    struct LayoutInput {
        QString text;
        QFont font;
        QMargins contentsMargins;
        int margin = 0;
        int indent = 0;
        bool wordWrap = false;
        bool operator==(const LayoutInput &) const = default;
    };

    ColourRole m_colour;
    mutable LayoutInput m_heightsInput;
    mutable QHash<int, int> m_heights;
};

} // namespace zelk
