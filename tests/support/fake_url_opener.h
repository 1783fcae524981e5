#pragma once

#include "platform/url_opener.h"

#include <QList>

// Says yes or no to every address, optionally after a delay, and records what it opened.
class FakeUrlOpener final : public zelk::platform::UrlOpener {
public:
    bool canOpenAnswer = true;
    int answerDelayMs = 0;
    QList<QUrl> asked;
    QList<QUrl> opened;

    QCoro::Task<bool> canOpen(QUrl url) override;
    QCoro::Task<bool> openExternally(QUrl url) override;
};
