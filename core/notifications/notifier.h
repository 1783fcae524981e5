#pragma once

#include <QString>

namespace zelk {

// Shows a floating notification: queues it and returns at once. The screen provides the real
// one; the core only sees this.
class Notifier {
public:
    virtual ~Notifier();
    virtual void show(QString title, QString message, bool isError) = 0;
};

} // namespace zelk
