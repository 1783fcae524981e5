#pragma once

#include "core/notifications/notifier.h"
#include "ui/widgets/shell/snackbar_widget.h"

#include <QObject>
#include <QPointer>
#include <QQueue>

namespace zelk {

// Shows notifications over the host's window strictly one after another, in the order asked. A
// notification that takes the place of another of its topic still waiting takes its turn.
class SnackbarQueue : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit SnackbarQueue(QWidget *host, SnackbarWidget::Timing timing = {});

    void show(QString title, QString message, bool isError) override;
    void showInPlace(const QString &topic, QString title, QString message, bool isError) override;

Q_SIGNALS:
    void shown(const QString &title);

private:
    struct Request {
        QString title;
        QString message;
        bool isError;
        QString topic;
    };

    void showNext();

    QPointer<QWidget> m_host;
    SnackbarWidget::Timing m_timing;
    QQueue<Request> m_waiting;
    QPointer<SnackbarWidget> m_current;
};

} // namespace zelk
