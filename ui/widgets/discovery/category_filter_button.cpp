/*
 * Builds a button from a funnel, a label and a count badge, and switches it between two looks by
 * the number selected. setSelectedCount is the one place that changes the count after
 * construction: it updates the child widgets and asks for new geometry and a repaint. The fill and
 * border overrides then answer from that same count and the theme in force.
 */
#include "ui/widgets/discovery/category_filter_button.h"

#include "ui/kit/fonts.h"

#include "ui/kit/labels.h"
#include "ui/kit/themed_icon.h"
#include "ui/kit/themed_label.h"
#include "ui/theme/current_theme.h"

#include <QHBoxLayout>

namespace zelk {

namespace {

QColor activeFunnel(const AppTheme &) {
    return AppTheme::accentGreen();
}

QString accessibleNameFor(int count) {
    if (count == 0)
        return CategoryFilterButton::label;
    if (count == 1)
        return CategoryFilterButton::label + QStringLiteral(", 1 categoria selecionada");
    return CategoryFilterButton::label + QStringLiteral(", %1 categorias selecionadas").arg(count);
}

} // namespace

CategoryFilterButton::CategoryFilterButton(const CurrentTheme &theme, QWidget *parent)
    : BarButton(theme, parent),
      m_funnel(new ThemedIcon(m_theme, QStringLiteral("filter_alt"), 18, &ThemedLabel::textColour)),
      m_label(new ThemedLabel(m_theme, label, 13, QFont::Normal, &ThemedLabel::textColour)),
      m_badge(new QLabel) {
    setObjectName(QStringLiteral("filterButton"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(8);
    layout->addWidget(m_funnel);
    layout->addWidget(m_label);

    m_badge->setObjectName(QStringLiteral("filterCount"));
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fonts::resize(m_badge, 10, QFont::Bold);
    m_badge->setStyleSheet(
        QStringLiteral("color: white; background: %1; border-radius: 8px; padding: 2px 6px;")
            .arg(labels::css(AppTheme::accentGreen())));
    // This gap becomes item 2 of the layout, after the funnel and the label. setSelectedCount
    // finds it by that index, so adding anything before it would break the lookup.
    layout->addSpacing(8);
    layout->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The count starts at -1, so 0 passes the equality check and sets the first look. The layout
    // must be complete by now, since the call resizes its gap.
    setSelectedCount(0);
}

void CategoryFilterButton::setSelectedCount(int count) {
    if (count == m_selectedCount)
        return;
    m_selectedCount = count;
    m_funnel->setColourRole(isActive() ? activeFunnel : &ThemedLabel::textColour);
    m_label->setVisible(!isActive());
    m_badge->setText(QString::number(count));
    m_badge->setVisible(isActive());
    // The 8 units before the badge only count while it shows.
    layout()->itemAt(2)->spacerItem()->changeSize(isActive() ? 8 : 0, 0);
    // Resizing a spacer already in a layout does not make the layout recompute; without this the
    // old gap could remain.
    layout()->invalidate();
    setAccessibleName(accessibleNameFor(count));
    updateGeometry();
    update();
}

QColor CategoryFilterButton::fill() const {
    return m_theme.colours().card;
}

QColor CategoryFilterButton::border() const {
    return isActive() ? AppTheme::accentGreen() : m_theme.colours().divider;
}

qreal CategoryFilterButton::borderWidth() const {
    return isActive() ? 1.5 : 1;
}

} // namespace zelk
