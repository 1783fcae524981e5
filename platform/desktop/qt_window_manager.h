/*
 * Binds the WindowManager coroutines to a QWidget that somebody else owns, with one private helper
 * for changes of window state.
 */
#pragma once

#include "platform/desktop/window_manager.h"

#include <QPointer>
#include <QWidget>

namespace zelk::platform {

// Applies the window options to the host's main window.
class QtWindowManager final : public WindowManager {
public:
    // window may be null: commands then have no effect and queries answer false.
    explicit QtWindowManager(QWidget *window) : m_window(window) {}

    QCoro::Task<> ensureInitialized() override;
    QCoro::Task<> waitUntilReadyToShow() override;
    QCoro::Task<> setTitleBarStyle(QString style, bool windowButtonsVisible) override;
    QCoro::Task<bool> isFullScreen() override;
    QCoro::Task<> setFullScreen(bool fullScreen) override;
    QCoro::Task<bool> isMaximized() override;
    QCoro::Task<> unmaximize() override;
    QCoro::Task<bool> isMinimized() override;
    QCoro::Task<> restore() override;
    QCoro::Task<> setSize(QSize size) override;
    QCoro::Task<> setPosition(QPoint topLeft) override;
    QCoro::Task<> setMinimumSize(QSize size) override;
    QCoro::Task<> setBackgroundColor(QColor color) override;
    QCoro::Task<> setSkipTaskbar(bool skip) override;
    QCoro::Task<> setTitle(QString title) override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;

private:
    // Turns one state on or off and leaves the others; does nothing without a window.
    void setState(Qt::WindowState state, bool on);

    // Not owned. QPointer turns null when the widget is destroyed, which the null checks in the
    // methods rely on.
    QPointer<QWidget> m_window;
};

} // namespace zelk::platform
