/*
 * Draws a label's text in a colour asked from the theme at each paint and keeps the heights
 * already worked out for given widths.
 */
#include "ui/kit/themed_label.h"

#include "ui/kit/fonts.h"

#include "ui/theme/current_theme.h"

#include <QPainter>

namespace zelk {

ThemedLabel::ThemedLabel(const CurrentTheme &theme, const QString &text, int pixelSize, QFont::Weight weight,
                         ColourRole colour, QWidget *parent)
    : QLabel(text, parent), m_theme(theme), m_colour(std::move(colour)) {
    setTextFormat(Qt::PlainText); // texts may come from the network
    fonts::resize(this, pixelSize, weight);
}

// The role must hold a function, since calling an empty std::function throws.
QColor ThemedLabel::colour() const {
    return m_colour(m_theme.colours());
}

void ThemedLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(colour());
    int flags = int(alignment());
    flags |= wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    painter.drawText(contentsRect(), flags, text());
}

int ThemedLabel::heightForWidth(int width) const {
    // When 16 widths are held, the next call empties the hash first, even for a known width, which
    // bounds its size.
    constexpr qsizetype mostWidthsKept = 16;
    // The inputs are compared at each call, so no setter has to clear the stored heights: a new
    // text, font or margin empties them here.
    LayoutInput input{text(), font(), contentsMargins(), margin(), indent(), wordWrap()};
    if (!(input == m_heightsInput) || m_heights.size() >= mostWidthsKept) {
        m_heightsInput = std::move(input);
        m_heights.clear();
    }
    if (const auto known = m_heights.constFind(width); known != m_heights.cend())
        return *known;
    const int height = QLabel::heightForWidth(width);
    m_heights.insert(width, height);
    return height;
}

QColor ThemedLabel::textColour(const AppTheme &theme) {
    return theme.text;
}

QColor ThemedLabel::secondaryTextColour(const AppTheme &theme) {
    return theme.secondaryText;
}

QColor ThemedLabel::whiteColour(const AppTheme &) {
    return Qt::white;
}

} // namespace zelk
