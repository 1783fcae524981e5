#pragma once

#include <QString>

namespace zelk {

// Shows a floating notification: queues it and returns at once. The screen provides the real
// one; the core only sees this.
class Notifier {
public:
    virtual ~Notifier();
    virtual void show(QString title, QString message, bool isError) = 0;
    // Shows a notification that takes the place of the last one shown under the same topic
    // where the notifier can (a count that grows while it comes in stays one notification);
    // by default, as any other.
    virtual void showInPlace(const QString &topic, QString title, QString message, bool isError);
};

} // namespace zelk
