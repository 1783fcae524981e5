#pragma once

#include "core/notifications/notifier.h"

#include <QList>

// Keeps every notification instead of showing it.
class RecordingNotifier final : public zelk::Notifier {
public:
    struct Shown {
        QString title;
        QString message;
        bool isError;
    };
    QList<Shown> shown;

    void show(QString title, QString message, bool isError) override {
        shown.append({title, message, isError});
    }
};
