/*
 * Renders a Material icon into a fixed square label, asking the colour role for its colour at
 * every drawing.
 */
#include "themed_icon.h"

#include "app_theme.h"
#include "material_icon.h"
#include "theme_follower.h"

namespace zelk {

ThemedIcon::ThemedIcon(const QString &name, int pixelSize, ThemedLabel::ColourRole colour,
                       QWidget *parent)
    : QLabel(parent), m_name(name), m_pixelSize(pixelSize), m_colour(std::move(colour)) {
    setFixedSize(pixelSize, pixelSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    followTheme(this, [this] { draw(); });
}

void ThemedIcon::setColourRole(ThemedLabel::ColourRole colour) {
    m_colour = std::move(colour);
    // The follower reacts to a new theme only, so a new role has to be drawn from here.
    draw();
}

void ThemedIcon::draw() {
    setPixmap(MaterialIcon::pixmap(m_name, m_pixelSize, m_colour(AppTheme::current())));
}

} // namespace zelk
