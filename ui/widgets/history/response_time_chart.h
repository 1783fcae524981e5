#pragma once

#include "core/history/history_records.h"

#include <QFont>
#include <QList>
#include <QWidget>

namespace zelk {

class CurrentTheme;

// The connect times of a device over a span, painted by hand: the mean of each stretch as a
// line over a band from its minimum to its maximum, broken where no check connected, with the
// time axis below and the milliseconds at the left. Its accessible name says what it shows
// ("Gráfico do tempo de resposta, últimas 24 h") and its description the figures ("mínimo 3 ms,
// média 5,2 ms, máximo 40 ms, 8.640 medições").
class ResponseTimeChart : public QWidget {
    Q_OBJECT
public:
    explicit ResponseTimeChart(const CurrentTheme &theme, QWidget *parent = nullptr);

    // The buckets (oldest first) of the span from fromMs to toMs; spanLabel as "Últimas 24 h".
    void showTimes(const QList<history::ResponseBucket> &buckets, qint64 fromMs, qint64 toMs,
                   const QString &spanLabel);
    // The figures of what is shown, in words; "sem medições" when no check connected.
    QString figures() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF plotArea() const;
    double scaleTop() const;
    QPointF pointAt(qint64 atMs, double value) const;
    void paintGrid(QPainter &painter, const QRectF &plot) const;
    void paintSeries(QPainter &painter) const;
    void paintTimeAxis(QPainter &painter, const QRectF &plot) const;
    // The buckets split where one does not follow on from the one before.
    QList<QList<history::ResponseBucket>> runs() const;

    const CurrentTheme &m_theme;
    QList<history::ResponseBucket> m_buckets;
    qint64 m_fromMs = 0;
    qint64 m_toMs = 0;
    QFont m_axisFont;
};

} // namespace zelk
