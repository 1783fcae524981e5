/*
 * Lines up notification requests and shows one widget at a time, each widget's finished signal
 * bringing up the next. While m_current is set, new requests only wait.
 */
#include "ui/widgets/shell/snackbar_queue.h"

#include <algorithm>

namespace zelk {

SnackbarQueue::SnackbarQueue(QWidget *host, SnackbarWidget::Timing timing)
    : m_host(host), m_timing(timing) {}

void SnackbarQueue::show(QString title, QString message, bool isError) {
    showInPlace(QString(), std::move(title), std::move(message), isError);
}

void SnackbarQueue::showInPlace(const QString &topic, QString title, QString message,
                                bool isError) {
    Request request{std::move(title), std::move(message), isError, topic};
    const auto sameTopic =
        std::find_if(m_waiting.begin(), m_waiting.end(), [&topic](const Request &waiting) {
            // Only waiting requests are searched, so a notification already on screen stays as it
            // is. An empty topic matches nothing, which makes show() always append.
            return !topic.isEmpty() && waiting.topic == topic;
        });
    if (sameTopic != m_waiting.end())
        *sameTopic = std::move(request);
    else
        m_waiting.enqueue(std::move(request));
    if (!m_current)
        showNext();
}

void SnackbarQueue::showNext() {
    if (m_waiting.isEmpty() || !m_host)
        return;
    const Request request = m_waiting.dequeue();
    m_current = new SnackbarWidget(request.title, request.message, request.isError, m_timing,
                                   m_host->window());
    connect(m_current, &SnackbarWidget::finished, this, [this] {
        // Cleared before showNext(), which stores the next widget here; clearing afterwards would
        // lose track of it.
        m_current = nullptr;
        showNext();
    });
    m_current->start();
    Q_EMIT shown(request.title);
}

} // namespace zelk
