/*
 * Describes window control as coroutines, so callers can await it without knowing the toolkit
 * behind it; commands return an empty task and carry no success flag, while queries yield a bool.
 */
#pragma once

#include <QColor>
#include <QCoroTask>
#include <QPoint>
#include <QSize>
#include <QString>

namespace zelk::platform {

// Controls the one application window.
class WindowManager {
public:
    // Virtual so that deleting through a WindowManager pointer runs the implementation's
    // destructor.
    virtual ~WindowManager();

    virtual QCoro::Task<> ensureInitialized() = 0;
    virtual QCoro::Task<> waitUntilReadyToShow() = 0;
    // The implementation interprets style; QtWindowManager acts on "normal" alone.
    virtual QCoro::Task<> setTitleBarStyle(QString style, bool windowButtonsVisible) = 0;
    virtual QCoro::Task<bool> isFullScreen() = 0;
    virtual QCoro::Task<> setFullScreen(bool fullScreen) = 0;
    virtual QCoro::Task<bool> isMaximized() = 0;
    virtual QCoro::Task<> unmaximize() = 0;
    virtual QCoro::Task<bool> isMinimized() = 0;
    // Undoes minimizing only: in QtWindowManager a maximized window returns maximized.
    virtual QCoro::Task<> restore() = 0;
    virtual QCoro::Task<> setSize(QSize size) = 0;
    virtual QCoro::Task<> setPosition(QPoint topLeft) = 0;
    virtual QCoro::Task<> setMinimumSize(QSize size) = 0;
    virtual QCoro::Task<> setBackgroundColor(QColor color) = 0;
    virtual QCoro::Task<> setSkipTaskbar(bool skip) = 0;
    virtual QCoro::Task<> setTitle(QString title) = 0;
    virtual QCoro::Task<> show() = 0;
    virtual QCoro::Task<> focus() = 0;
};

} // namespace zelk::platform
