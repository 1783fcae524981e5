#pragma once

#include "core/history/history_records.h"

#include <QWidget>

namespace zelk {

class CurrentTheme;
class ThemedLabel;

// How one span of a device's history divides up, on a small card: the span ("Últimas 24 h"),
// the share of the checked time it was online (or "sem dados"), the time offline and the time
// not checked. A screen reader reads the card as one sentence.
class AvailabilityCard : public QWidget {
    Q_OBJECT
public:
    AvailabilityCard(const CurrentTheme &theme, const QString &spanLabel,
                     QWidget *parent = nullptr);

    void showAvailability(const history::Availability &availability);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    const QString m_spanLabel;
    ThemedLabel *const m_share;
    ThemedLabel *const m_offline;
    ThemedLabel *const m_notChecked;
};

} // namespace zelk
