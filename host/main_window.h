#pragma once

#include <QWidget>

// The main window. startApplication puts the application's view in it without changing the
// window's frame and starts the application inside that view with the platform services.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    // False when the application library could not be started.
    bool startApplication();
};
