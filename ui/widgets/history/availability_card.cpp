/*
 * Presents one span's availability as three changing lines under a fixed title. showAvailability
 * rewrites all three lines and the accessible sentence together, so the card can be refreshed at
 * will without leftovers from earlier data. The wording of lengths, percentages and the spoken
 * sentence comes from history_texts, while the phrases for missing data are chosen here.
 */
#include "ui/widgets/history/availability_card.h"

#include "ui/kit/rounded_box.h"
#include "ui/kit/themed_label.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/history/history_texts.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int availabilityCardRadius = 10;

// ThemedLabel takes its colour as a function of the theme, so the accent text colour needs this
// small wrapper.
QColor accentTextColour(const AppTheme &theme) {
    return theme.accentText();
}

} // namespace

AvailabilityCard::AvailabilityCard(const CurrentTheme &theme, const QString &spanLabel,
                                   QWidget *parent)
    : QWidget(parent), m_theme(theme), m_spanLabel(spanLabel),
      m_share(new ThemedLabel(theme, QString(), 14, QFont::Bold, &accentTextColour)),
      m_offline(new ThemedLabel(theme, QString(), 11, QFont::Normal, &ThemedLabel::textColour)),
      m_notChecked(
          new ThemedLabel(theme, QString(), 11, QFont::Normal, &ThemedLabel::secondaryTextColour)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    // Long spans ("364 d 22 h sem verificação") wrap instead of being cut.
    m_offline->setWordWrap(true);
    m_notChecked->setWordWrap(true);
    layout->setSpacing(1);
    layout->addWidget(
        new ThemedLabel(theme, spanLabel, 11, QFont::Medium, &ThemedLabel::secondaryTextColour));
    layout->addWidget(m_share);
    layout->addWidget(m_offline);
    layout->addWidget(m_notChecked);
    // Gives the labels and the accessible name a value before the first real data arrives.
    showAvailability({});
}

void AvailabilityCard::showAvailability(const history::Availability &availability) {
    // Empty when there is no share to give, which is different from a share of 0: then the first
    // two lines say there is no data instead of "0% online".
    const std::optional<double> share = availability.onlineShare();
    m_share->setText(share ? history_texts::percentText(*share) + QStringLiteral(" online")
                           : QStringLiteral("sem dados"));
    // A share of 0.995 with 432 s offline reads "99,5% online" and "7 min offline", as lengths
    // drop the incomplete minute.
    m_offline->setText(share ? history_texts::lengthText(availability.offline) +
                                   QStringLiteral(" offline")
                             : QStringLiteral("nenhuma verificação"));
    // Decided apart from the share, so unchecked time is reported with or without online data.
    m_notChecked->setText(availability.notChecked.count() > 0
                              ? history_texts::lengthText(availability.notChecked) +
                                    QStringLiteral(" sem verificação")
                              : QStringLiteral("verificado o tempo todo"));
    // Uses the stored span label, because the sentence is built anew on each call.
    setAccessibleName(history_texts::availabilitySentence(m_spanLabel, availability));
}

void AvailabilityCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    rounded_box::paint(painter, rect(), availabilityCardRadius, m_theme.colours().card,
                       m_theme.colours().divider);
}

} // namespace zelk
