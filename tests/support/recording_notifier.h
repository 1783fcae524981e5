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
        // Given for a notification that takes the place of the last one of the topic.
        QString topic{};
    };
    QList<Shown> shown;

    void show(QString title, QString message, bool isError) override {
        shown.append({title, message, isError});
    }
    void showInPlace(const QString &topic, QString title, QString message, bool isError) override {
        shown.append({title, message, isError, topic});
    }
};
