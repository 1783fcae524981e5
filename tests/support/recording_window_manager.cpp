/*
 * Turns each window request into a line of text in calls and, where the request changes state the
 * class keeps, stores the new value as well. The state queries answer from those same fields, so a
 * request is visible to the code under test at its next query. No body awaits anything, so
 * requests are recorded in the order they are made.
 */
#include "recording_window_manager.h"

QCoro::Task<> RecordingWindowManager::ensureInitialized() {
    calls << QStringLiteral("ensureInitialized");
    co_return;
}
QCoro::Task<> RecordingWindowManager::waitUntilReadyToShow() {
    calls << QStringLiteral("waitUntilReadyToShow");
    co_return;
}
QCoro::Task<> RecordingWindowManager::setTitleBarStyle(QString style, bool windowButtonsVisible) {
    // A bool is written as 1 or 0: style "hidden" without buttons gives
    // "setTitleBarStyle(hidden,0)". No field keeps the style, so this text is its only trace.
    calls << QStringLiteral("setTitleBarStyle(%1,%2)").arg(style).arg(windowButtonsVisible);
    co_return;
}
// Queries leave no entry in calls, so an exact comparison of the list sees requests only.
QCoro::Task<bool> RecordingWindowManager::isFullScreen() {
    co_return fullScreen;
}
QCoro::Task<> RecordingWindowManager::setFullScreen(bool on) {
    calls << QStringLiteral("setFullScreen(%1)").arg(on);
    fullScreen = on;
    co_return;
}
QCoro::Task<bool> RecordingWindowManager::isMaximized() {
    co_return maximized;
}
QCoro::Task<> RecordingWindowManager::unmaximize() {
    calls << QStringLiteral("unmaximize");
    maximized = false;
    co_return;
}
QCoro::Task<bool> RecordingWindowManager::isMinimized() {
    co_return minimized;
}
// Clears the minimized flag alone; a window that was also maximized still answers so afterwards.
QCoro::Task<> RecordingWindowManager::restore() {
    calls << QStringLiteral("restore");
    minimized = false;
    co_return;
}
QCoro::Task<> RecordingWindowManager::setSize(QSize value) {
    // A size of 800 by 600 is recorded as "setSize(800x600)". It is stored as given, without
    // comparing it with minimumSize.
    calls << QStringLiteral("setSize(%1x%2)").arg(value.width()).arg(value.height());
    size = value;
    co_return;
}
QCoro::Task<> RecordingWindowManager::setPosition(QPoint topLeft) {
    calls << QStringLiteral("setPosition(%1,%2)").arg(topLeft.x()).arg(topLeft.y());
    position = topLeft;
    co_return;
}
QCoro::Task<> RecordingWindowManager::setMinimumSize(QSize value) {
    calls << QStringLiteral("setMinimumSize(%1x%2)").arg(value.width()).arg(value.height());
    minimumSize = value;
    co_return;
}
QCoro::Task<> RecordingWindowManager::setBackgroundColor(QColor color) {
    calls << QStringLiteral("setBackgroundColor(%1)").arg(color.name(QColor::HexArgb));
    // HexArgb puts the alpha first, so opaque white is recorded as "#ffffffff" and differs from a
    // transparent white, "#00ffffff".
    background = color;
    co_return;
}
QCoro::Task<> RecordingWindowManager::setSkipTaskbar(bool skip) {
    calls << QStringLiteral("setSkipTaskbar(%1)").arg(skip);
    co_return;
}
QCoro::Task<> RecordingWindowManager::setTitle(QString value) {
    calls << QStringLiteral("setTitle(%1)").arg(value);
    title = value;
    co_return;
}
QCoro::Task<> RecordingWindowManager::show() {
    calls << QStringLiteral("show");
    // No request here sets this back to false.
    visible = true;
    co_return;
}
QCoro::Task<> RecordingWindowManager::focus() {
    calls << QStringLiteral("focus");
    co_return;
}
