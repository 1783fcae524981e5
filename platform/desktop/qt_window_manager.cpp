/*
 * Turns window requests into direct calls on the QWidget behind m_window. The pointer is tested
 * before each use, so without a widget the commands do nothing and the state queries answer false.
 * No coroutine here awaits anything. Full-screen, unmaximize and restore requests share setState,
 * which alters one state flag and keeps the rest.
 */
#include "platform/desktop/qt_window_manager.h"

#include <QPalette>

namespace zelk::platform {

QCoro::Task<> QtWindowManager::ensureInitialized() {
    co_return;
}

QCoro::Task<> QtWindowManager::waitUntilReadyToShow() {
    if (m_window)
        m_window->winId(); // creates the native window
    co_return;
}

QCoro::Task<> QtWindowManager::setTitleBarStyle(QString style, bool windowButtonsVisible) {
    // A style other than "normal" leaves the window flags as they are.
    if (m_window && style == QLatin1String("normal")) {
        Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (windowButtonsVisible)
            flags |= Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        // Replaces the whole flag set, a Qt::Tool from setSkipTaskbar included. Qt hides a visible
        // window when its flags change, so show() has to come afterwards.
        m_window->setWindowFlags(flags);
    }
    co_return;
}

QCoro::Task<bool> QtWindowManager::isFullScreen() {
    co_return m_window && m_window->isFullScreen();
}

QCoro::Task<> QtWindowManager::setFullScreen(bool fullScreen) {
    setState(Qt::WindowFullScreen, fullScreen);
    co_return;
}

QCoro::Task<bool> QtWindowManager::isMaximized() {
    co_return m_window && m_window->isMaximized();
}

QCoro::Task<> QtWindowManager::unmaximize() {
    setState(Qt::WindowMaximized, false);
    co_return;
}

QCoro::Task<bool> QtWindowManager::isMinimized() {
    co_return m_window && m_window->isMinimized();
}

QCoro::Task<> QtWindowManager::restore() {
    setState(Qt::WindowMinimized, false);
    co_return;
}

QCoro::Task<> QtWindowManager::setSize(QSize size) {
    if (m_window)
        m_window->resize(size);
    co_return;
}

QCoro::Task<> QtWindowManager::setPosition(QPoint topLeft) {
    if (m_window)
        m_window->move(topLeft);
    co_return;
}

QCoro::Task<> QtWindowManager::setMinimumSize(QSize size) {
    if (m_window)
        m_window->setMinimumSize(size);
    co_return;
}

QCoro::Task<> QtWindowManager::setBackgroundColor(QColor color) {
    if (m_window) {
        // Starting from the current palette keeps the colours of the other roles.
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, color);
        m_window->setPalette(palette);
    }
    co_return;
}

// Qt::Tool includes the Qt::Window bit, and testFlag is true only when all its bits are set.
// Without the comparison, clearing it on an ordinary window would still change the flags and hide
// the window.
QCoro::Task<> QtWindowManager::setSkipTaskbar(bool skip) {
    // A normal top-level window is listed in the task bar; only tool windows are not.
    if (m_window && skip != m_window->windowFlags().testFlag(Qt::Tool))
        m_window->setWindowFlag(Qt::Tool, skip);
    co_return;
}

QCoro::Task<> QtWindowManager::setTitle(QString title) {
    if (m_window)
        m_window->setWindowTitle(title);
    co_return;
}

QCoro::Task<> QtWindowManager::show() {
    if (m_window) {
        // show() alone does not bring back a minimized window. Unlike restore(), showNormal also
        // drops the maximized and full-screen states.
        if (m_window->isMinimized())
            m_window->showNormal();
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    co_return;
}

QCoro::Task<> QtWindowManager::focus() {
    if (m_window) {
        m_window->activateWindow();
        m_window->setFocus(Qt::ActiveWindowFocusReason);
    }
    co_return;
}

void QtWindowManager::setState(Qt::WindowState state, bool on) {
    if (!m_window)
        return;
    // Qt combines window states as flags: clearing WindowMinimized on a window that is minimized
    // and maximized leaves WindowMaximized set, so it comes back maximized.
    Qt::WindowStates states = m_window->windowState();
    states.setFlag(state, on);
    m_window->setWindowState(states);
}

} // namespace zelk::platform
