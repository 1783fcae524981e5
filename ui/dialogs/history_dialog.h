#pragma once

#include "core/history/history_records.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QTableView;

namespace zelk {

class AvailabilityCard;
class CurrentTheme;
class ModalLayer;
class Notifier;
class OutageTableModel;
class ResponseTimeChart;
class SpanChoice;
class ThemedLabel;

namespace history {
class HistoryStore;
}
namespace platform {
class FileDialogService;
}

// "Histórico" of one saved device: its availability over the last 24 hours, 7, 30 and 365 days
// (the time not checked apart), its connect times over a chosen span, and its outages of the
// last year, newest first. The report is read off the window's thread: the dialog opens at once
// with "Carregando…" and shows the figures when they arrive; a device with no history says so,
// and so does a history file that cannot be read, with why.
// "Exportar CSV" writes the device's history to a file the user picks.
class HistoryDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 600;

    struct Services {
        history::HistoryStore &store;
        platform::FileDialogService &fileDialogs;
        Notifier &notifier;
    };

    // Opens the dialog over the window of context and returns its layer.
    static ModalLayer *open(const CurrentTheme &theme, QWidget *context, Services services,
                            const QString &equipmentId, const QString &name);

    HistoryDialog(const CurrentTheme &theme, history::HistoryStore &store,
                  const QString &equipmentId, QWidget *parent = nullptr);

Q_SIGNALS:
    // The report arrived and is shown (or the empty state, for a device with no history).
    void reportShown(bool known);
    // The chart shows the span that was chosen last.
    void timesShown();

private:
    QWidget *loadingPage(const CurrentTheme &theme);
    QWidget *emptyPage(const CurrentTheme &theme);
    QWidget *reportPage(const CurrentTheme &theme);
    QWidget *outagesList(const CurrentTheme &theme);
    QCoro::Task<> loadReport();
    QCoro::Task<> loadTimes(int span);
    void showReport(const history::DeviceReport &report);
    void showTimes(const QList<history::ResponseBucket> &buckets, qint64 nowMs, int span);

    history::HistoryStore &m_store;
    const QString m_equipmentId;
    QStackedWidget *const m_pages;
    ThemedLabel *m_emptyTitle = nullptr;
    ThemedLabel *m_emptyText = nullptr;
    QList<AvailabilityCard *> m_availability;
    SpanChoice *m_spanChoice = nullptr;
    ResponseTimeChart *m_chart = nullptr;
    ThemedLabel *m_chartFigures = nullptr;
    OutageTableModel *m_outages = nullptr;
    QStackedWidget *m_outagesPages = nullptr;
    QTableView *m_outagesTable = nullptr;
    // Which chart request is the latest: an older one that arrives late is dropped.
    int m_timesRequest = 0;
};

} // namespace zelk
