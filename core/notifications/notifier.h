#pragma once

#include <QString>

namespace zelk {

// Shows a floating notification. The screen provides the real one; controllers only see this.
class Notifier {
public:
    virtual ~Notifier();
    virtual void show(QString title, QString message, bool isError) = 0;
};

// The one notification routine of the application: queues a notification and returns at once.
// Does nothing when no notifier is registered.
void showCompactSnackbar(const QString &title, const QString &message, bool isError = false);

} // namespace zelk
