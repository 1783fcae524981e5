#pragma once

#include <QObject>

// The application delegate: the process ends when its last window closes.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);

    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    bool applicationSupportsSecureRestorableState() const { return true; }
};
