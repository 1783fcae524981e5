/*
 * Draws measured connect times as a band with a mean line, and puts the same figures into words.
 * showTimes stores the buckets and the span, refreshes the accessible texts and asks for a
 * repaint. Painting then works from that stored state: the grid and time axis first, then each
 * unbroken run of buckets. pointAt is the one place where times and values become pixels, using
 * plotArea for the space and scaleTop for the vertical range, so the grid labels and the series
 * agree.
 */
#include "ui/widgets/history/response_time_chart.h"

#include "ui/kit/fonts.h"
#include "ui/theme/current_theme.h"
#include "ui/widgets/history/history_texts.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zelk {

namespace {

constexpr int leftAxisWidth = 52;
constexpr int bottomAxisHeight = 18;
constexpr int chartTopPadding = 8;
constexpr int chartRightPadding = 8;
constexpr int gridLines = 2;
constexpr qreal meanLineWidth = 2;

// The smallest of 1, 2 and 5 times a power of ten at or above value.
double roundScale(double value) {
    // log10 has no finite result for zero or below; 1 also keeps the scale usable as a divisor
    // when there are no buckets.
    if (value <= 0)
        return 1;
    // For 40 the power is 10, and the steps 10 and 20 are too small, so the scale ends at 50. For
    // 70 the step of 10 is needed, giving 100.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= value)
            return step * power;
    return 10 * power;
}

} // namespace

// The theme is kept by reference and must outlive the chart; its colours are read anew at each
// paint.
ResponseTimeChart::ResponseTimeChart(const CurrentTheme &theme, QWidget *parent)
    : QWidget(parent), m_theme(theme), m_axisFont(fonts::sized(10)) {
    // The width grows with the layout, while the height stays at the 130 of sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ResponseTimeChart::sizeHint() const {
    return {520, 130};
}

QSize ResponseTimeChart::minimumSizeHint() const {
    return {240, 130};
}

void ResponseTimeChart::showTimes(const QList<history::ResponseBucket> &buckets, qint64 fromMs,
                                  qint64 toMs, const QString &spanLabel) {
    m_buckets = buckets;
    m_fromMs = fromMs;
    // The span is at least 1 ms long, because pointAt divides by it.
    m_toMs = std::max(toMs, fromMs + 1);
    setAccessibleName(QStringLiteral("Gráfico do tempo de resposta, ") + spanLabel.toLower());
    // figures() reads m_buckets, so the new buckets must be stored before this call.
    setAccessibleDescription(figures());
    update();
}

QString ResponseTimeChart::figures() const {
    qint64 count = 0;
    double weighted = 0;
    double minimum = std::numeric_limits<double>::max();
    double maximum = 0;
    for (const history::ResponseBucket &bucket : m_buckets) {
        count += bucket.count;
        // Each mean counts by its number of checks: 10 checks at 4 ms and 30 at 8 ms give 280 / 40
        // = 7 ms, not 6.
        weighted += bucket.mean * bucket.count;
        minimum = std::min(minimum, bucket.minimum);
        maximum = std::max(maximum, bucket.maximum);
    }
    // Returns before the division by count, and before the starting value of minimum could be
    // shown as a figure.
    if (count == 0)
        return QStringLiteral("sem medições");
    return QStringLiteral("mínimo ") + history_texts::connectTimeText(minimum) +
           QStringLiteral(", média ") + history_texts::connectTimeText(weighted / count) +
           QStringLiteral(", máximo ") + history_texts::connectTimeText(maximum) +
           QStringLiteral(", ") + history_texts::countText(count) +
           (count == 1 ? QStringLiteral(" medição") : QStringLiteral(" medições"));
}

QRectF ResponseTimeChart::plotArea() const {
    // Worked out from the current size, so a resize needs no stored geometry. At 520 by 130 the
    // plot is 460 wide and 104 high.
    return QRectF(leftAxisWidth, chartTopPadding, width() - leftAxisWidth - chartRightPadding,
                  height() - chartTopPadding - bottomAxisHeight);
}

double ResponseTimeChart::scaleTop() const {
    double maximum = 0;
    for (const history::ResponseBucket &bucket : m_buckets)
        maximum = std::max(maximum, bucket.maximum);
    // The result is above zero even without buckets, which pointAt relies on when it divides by
    // it.
    return roundScale(maximum);
}

QPointF ResponseTimeChart::pointAt(qint64 atMs, double value) const {
    const QRectF plot = plotArea();
    const double x =
        plot.left() + plot.width() * double(atMs - m_fromMs) / double(m_toMs - m_fromMs);
    // Widget y grows downwards, so values are subtracted from the bottom. With a scale top of 50
    // and a plot from 8 to 112, a value of 25 lands at y = 60.
    const double y = plot.bottom() - plot.height() * std::clamp(value / scaleTop(), 0.0, 1.0);
    // A bucket reaching past either end of the span is cut at the plot's edge instead of running
    // over the axis.
    return {std::clamp(x, plot.left(), plot.right()), y};
}

QList<QList<history::ResponseBucket>> ResponseTimeChart::runs() const {
    QList<QList<history::ResponseBucket>> runs;
    for (const history::ResponseBucket &bucket : m_buckets) {
        // A bucket continues the run when the previous one ends at or after its start, so touching
        // and overlapping buckets stay together. With lengths of 60000, starts of 0, 60000 and
        // 180000 give two runs. This depends on the buckets being oldest first.
        const bool follows =
            !runs.isEmpty() &&
            runs.last().last().startMs + runs.last().last().length.count() >= bucket.startMs;
        if (!follows)
            runs.append(QList<history::ResponseBucket>());
        runs.last().append(bucket);
    }
    return runs;
}

void ResponseTimeChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotArea();
    paintGrid(painter, plot);
    paintTimeAxis(painter, plot);
    if (m_buckets.isEmpty()) {
        painter.setPen(m_theme.colours().secondaryText);
        painter.setFont(fonts::sized(12));
        painter.drawText(plot, Qt::AlignCenter,
                         QStringLiteral("Nenhuma conexão medida neste período"));
        return;
    }
    paintSeries(painter);
}

void ResponseTimeChart::paintGrid(QPainter &painter, const QRectF &plot) const {
    const AppTheme &theme = m_theme.colours();
    painter.setFont(m_axisFont);
    // Two grid intervals need three lines, counting the base: with a scale top of 50 they stand
    // for 0, 25 and 50.
    for (int line = 0; line <= gridLines; ++line) {
        const double value = m_buckets.isEmpty() ? 0 : scaleTop() * line / gridLines;
        const double y = plot.bottom() - plot.height() * line / gridLines;
        painter.setPen(QPen(theme.divider, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // Without buckets there is no real scale, so the upper lines are drawn but just the base
        // gets its "0".
        if (m_buckets.isEmpty() && line > 0)
            continue;
        painter.setPen(theme.secondaryText);
        // The label box is 16 high and starts 8 above the line, which centres the text on it; the
        // 6 pixels taken off the width keep it clear of the plot.
        painter.drawText(QRectF(0, y - 8, leftAxisWidth - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         line == 0 ? QStringLiteral("0") : history_texts::connectTimeText(value));
    }
}

// The start of the span at the left and "agora" at the right: hours for a day, dates beyond.
void ResponseTimeChart::paintTimeAxis(QPainter &painter, const QRectF &plot) const {
    // A span of exactly 24 hours still counts as a day and shows the hour.
    const bool day = m_toMs - m_fromMs <= qint64(24) * 3600 * 1000;
    const QString start = QDateTime::fromMSecsSinceEpoch(m_fromMs).toLocalTime().toString(
        day ? QStringLiteral("HH:mm") : QStringLiteral("dd/MM"));
    const QRectF axis(plot.left(), plot.bottom() + 2, plot.width(), bottomAxisHeight - 2);
    painter.setFont(m_axisFont);
    painter.setPen(m_theme.colours().secondaryText);
    painter.drawText(axis, Qt::AlignLeft | Qt::AlignVCenter, start);
    painter.drawText(axis, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("agora"));
}

void ResponseTimeChart::paintSeries(QPainter &painter) const {
    const QColor line = m_theme.colours().accentText();
    const QColor band = AppTheme::withOpacity(AppTheme::accentGreen(), 0.22);
    for (const QList<history::ResponseBucket> &run : runs()) {
        QPainterPath range;
        QPainterPath mean;
        for (qsizetype i = 0; i < run.size(); ++i) {
            const history::ResponseBucket &bucket = run.at(i);
            const QPointF top = pointAt(bucket.startMs, bucket.maximum);
            const QPointF topEnd = pointAt(bucket.startMs + bucket.length.count(), bucket.maximum);
            if (i == 0)
                range.moveTo(top);
            else
                range.lineTo(top);
            // Each bucket adds a flat edge from its start to its end, so the band rises and falls
            // in steps while the mean line joins the bucket centres.
            range.lineTo(topEnd);
            const QPointF centre = pointAt(bucket.startMs + bucket.length.count() / 2, bucket.mean);
            if (i == 0)
                mean.moveTo(centre);
            else
                mean.lineTo(centre);
        }
        // Walks back from the newest bucket along the minimums, so the outline goes round the band
        // once without crossing itself.
        for (qsizetype i = run.size() - 1; i >= 0; --i) {
            const history::ResponseBucket &bucket = run.at(i);
            range.lineTo(pointAt(bucket.startMs + bucket.length.count(), bucket.minimum));
            range.lineTo(pointAt(bucket.startMs, bucket.minimum));
        }
        range.closeSubpath();
        painter.fillPath(range, band);
        painter.setPen(QPen(line, meanLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // A path with a single moveTo has no line to draw, so a lone bucket is painted as a point,
        // which the round cap turns into a dot.
        if (run.size() == 1)
            painter.drawPoint(mean.currentPosition());
        else
            painter.drawPath(mean);
    }
}

} // namespace zelk
