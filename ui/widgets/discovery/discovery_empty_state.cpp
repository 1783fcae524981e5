/*
 * Builds the column shown in place of an empty table, with equal stretches above and below that
 * keep it vertically centred. Both setters write the message and the hint together, so the last
 * call decides all the text on show. Neither remembers whether a filter is active, so the caller
 * must call again when that changes.
 */
#include "ui/widgets/discovery/discovery_empty_state.h"

#include "ui/kit/material_icon.h"
#include "ui/kit/themed_label.h"
#include "ui/theme/current_theme.h"

#include <QVBoxLayout>

namespace zelk {

DiscoveryEmptyState::DiscoveryEmptyState(const CurrentTheme &theme, QWidget *parent)
    : QWidget(parent), m_theme(theme),
      m_message(new ThemedLabel(m_theme, nothingOnTheNetwork, 14, QFont::Medium,
                                &ThemedLabel::textColour)),
      m_hint(new ThemedLabel(m_theme, hint, 12, QFont::Normal, &ThemedLabel::secondaryTextColour)) {
    setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(material_icon::label(QStringLiteral("wifi_find"), 56,
                                           AppTheme::withOpacity(AppTheme::accentGreen(), 0.4)),
                      0, Qt::AlignHCenter);
    layout->addSpacing(12);
    // Added without an alignment flag, so the label gets the full width of the column to wrap in;
    // the text is centred inside the label instead.
    layout->addWidget(m_message);
    layout->addSpacing(4);
    m_message->setObjectName(QStringLiteral("emptyStateMessage"));
    m_hint->setObjectName(QStringLiteral("emptyStateHint"));
    // An explanation can name other programs: it wraps, so that it is read in full.
    for (QLabel *label : {m_message, m_hint}) {
        // A label's default format guesses whether its text is markup, so an explanation holding
        // something like "<b>" would lose those characters.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
    }
    layout->addWidget(m_hint);
    layout->addStretch(1);
}

// Resets the hint too, or an earlier explanation's advice would stay under a message it does not
// belong to.
void DiscoveryEmptyState::setFilterActive(bool active) {
    m_message->setText(active ? nothingInTheCategories : nothingOnTheNetwork);
    m_hint->setText(hint);
}

void DiscoveryEmptyState::setExplanation(const QString &message, const QString &hintText) {
    m_message->setText(message);
    m_hint->setText(hintText);
}

} // namespace zelk
