/*
 * Records the address first, then answers; a positive delay waits on the event loop, so the test
 * can act meanwhile.
 */
#include "fake_url_opener.h"

#include <QCoroTimer>
#include <QTimer>

QCoro::Task<bool> FakeUrlOpener::canOpen(QUrl url) {
    asked.append(url);
    if (answerDelayMs > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(answerDelayMs);
        co_await timer;
    }
    co_return canOpenAnswer;
}

QCoro::Task<bool> FakeUrlOpener::openExternally(QUrl url) {
    opened.append(url);
    co_return true;
}
