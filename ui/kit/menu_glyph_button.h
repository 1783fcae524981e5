#pragma once

#include <QToolButton>

namespace zelk {

class CurrentTheme;

// The three-dot button that opens the menu of a device row ("more_vert") or of a group card
// ("more_horiz"). It draws its glyph in the theme's secondary text colour, a light circle under
// the pointer and, when it has the focus, the focus ring, all as it paints: a theme switch needs
// nothing from each of hundreds of buttons, and no style sheet is kept per button.
class MenuGlyphButton : public QToolButton {
    Q_OBJECT
public:
    MenuGlyphButton(const CurrentTheme &theme, const QString &glyph, const QString &name, int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    QString m_glyph;
};

} // namespace zelk
