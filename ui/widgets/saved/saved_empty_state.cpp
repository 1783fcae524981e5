/*
 * Stacks the icon, the headline and the hint in one centred column. The constructor does all the
 * work; the layout then places the labels whenever the page is resized.
 */
#include "ui/widgets/saved/saved_empty_state.h"

#include "ui/kit/labels.h"
#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int emptyIconSize = 80;
} // namespace

SavedEmptyState::SavedEmptyState(const CurrentTheme &theme, QWidget *parent)
    : QWidget(parent), m_theme(theme) {
    setObjectName(QStringLiteral("savedEmptyState"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    // This stretch and the equal one at the end share the spare height, which keeps the block in
    // the vertical middle.
    layout->addStretch(1);
    layout->addWidget(material_icon::label(QStringLiteral("add_circle_outline"), emptyIconSize,
                                           AppTheme::withOpacity(AppTheme::accentGreen(), 0.4)),
                      0, Qt::AlignHCenter);
    // Added to the layout's own spacing of 8, so the icon stands further from the headline than
    // the hint does.
    layout->addSpacing(8);
    layout->addWidget(labels::themed(m_theme, QStringLiteral("Nenhum dispositivo adicionado."), 18,
                                     QFont::DemiBold, false),
                      0, Qt::AlignHCenter);
    layout->addWidget(
        labels::themed(m_theme, QStringLiteral("Clique em \"Adicionar Dispositivo\" para começar."),
                       13, QFont::Normal, true),
        0, Qt::AlignHCenter);
    layout->addStretch(1);
}

} // namespace zelk
