#pragma once

#include <QList>
#include <QWidget>

#include <chrono>

class QButtonGroup;

namespace zelk {

class CurrentTheme;

// The spans of the history: the last 24 hours, 7, 30 and 365 days.
struct HistorySpan {
    // As the buttons and the availability cards show it: "24 h", "7 dias".
    QString label;
    std::chrono::milliseconds length;

    // "Últimas 24 h", "Últimos 7 dias".
    QString lastLabel() const;
    static const QList<HistorySpan> &all();
};

// The chart's span as a row of toggle buttons, one chosen at a time, kept like a group of radio
// buttons: Tab reaches the chosen one, the arrow keys move between them and Space chooses; a
// screen reader reads each as "Período do gráfico: 7 dias".
class SpanChoice : public QWidget {
    Q_OBJECT
public:
    explicit SpanChoice(const CurrentTheme &theme, QWidget *parent = nullptr);

    int chosen() const;

Q_SIGNALS:
    // The user chose another span (an index into HistorySpan::all()).
    void spanChosen(int index);

private:
    QButtonGroup *const m_group;
};

} // namespace zelk
