/*
 * Sets up a label's font once and leaves its colour to a style sheet that is written again for
 * each new theme.
 */
#include "themed_label.h"

#include "app_theme.h"
#include "labels.h"
#include "theme_follower.h"

namespace zelk {

ThemedLabel::ThemedLabel(const QString &text, int pixelSize, QFont::Weight weight,
                         ColourRole colour, QWidget *parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText); // texts may come from the network
    // The local variable hides the font() method, hence this->.
    QFont font = this->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    setFont(font);
    followTheme(this, [this, colour = std::move(colour)] {
        setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                          .arg(Labels::css(colour(AppTheme::current()))));
    });
}

QColor ThemedLabel::text(const AppTheme &theme) {
    return theme.text;
}

QColor ThemedLabel::secondaryText(const AppTheme &theme) {
    return theme.secondaryText;
}

// Ignores the theme but takes it, so that it fits ColourRole like the others.
QColor ThemedLabel::white(const AppTheme &) {
    return Qt::white;
}

} // namespace zelk
