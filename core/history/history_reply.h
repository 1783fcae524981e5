#pragma once

#include <QObject>

namespace zelk::history {

// Tells a coroutine of HistoryStore that its read came back from the worker.
class HistoryReply final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void delivered();
};

} // namespace zelk::history
