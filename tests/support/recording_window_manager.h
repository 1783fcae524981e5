/*
 * Fakes of the window manager and of the screen information, both driven through public fields. A
 * test sets the fields to choose what the code under test is told, runs it, then reads the
 * recorded requests and the resulting window state. Neither fake touches a real window or screen.
 */
#pragma once

#include "platform/desktop/window_manager.h"
#include "platform/screen_info_service.h"

#include <QList>
#include <QStringList>

// Records every window request in order and keeps the window state they describe.
class RecordingWindowManager final : public zelk::platform::WindowManager {
public:
    // Name and arguments of each request, such as "setFullScreen(1)"; tests that compare whole
    // entries depend on this exact format.
    QStringList calls;
    // A test may set these flags beforehand to start from, say, a maximized window; unmaximize()
    // and restore() then clear theirs.
    bool fullScreen = false;
    bool maximized = false;
    bool minimized = false;
    bool visible = false;
    QSize size;
    QSize minimumSize;
    QPoint position;
    QColor background;
    QString title;

    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> waitUntilReadyToShow() override;
    QCoro::Task<> setTitleBarStyle(QString style, bool windowButtonsVisible) override;
    QCoro::Task<bool> isFullScreen() override;
    QCoro::Task<> setFullScreen(bool on) override;
    QCoro::Task<bool> isMaximized() override;
    QCoro::Task<> unmaximize() override;
    QCoro::Task<bool> isMinimized() override;
    QCoro::Task<> restore() override;
    QCoro::Task<> setSize(QSize value) override;
    QCoro::Task<> setPosition(QPoint topLeft) override;
    QCoro::Task<> setMinimumSize(QSize value) override;
    QCoro::Task<> setBackgroundColor(QColor color) override;
    QCoro::Task<> setSkipTaskbar(bool skip) override;
    QCoro::Task<> setTitle(QString value) override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
};

// Screens with fixed geometry and a fixed mouse position.
class FakeScreenInfo final : public zelk::platform::ScreenInfoService {
public:
    // Empty until a test fills it, and displays() then answers an empty list.
    QList<zelk::platform::DisplayInfo> screens;
    QPoint cursor;

    QCoro::Task<QList<zelk::platform::DisplayInfo>> displays() override {
        const QList<zelk::platform::DisplayInfo> answer =
            screens; // copy: see FakeFileDialogService
        co_return answer;
    }
    // Reads the field at the call, so a test can move the cursor between two calls; unset, it is
    // (0,0).
    QCoro::Task<QPoint> cursorPosition() override { co_return cursor; }
};
