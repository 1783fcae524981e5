#pragma once

#include <QWidget>

// The main window. awakeFromNib puts the engine's view in it without changing the window's
// frame, registers the platform plug-ins and starts the application inside that view.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    // False when the application library could not be started.
    bool awakeFromNib();
    QWidget *engineView() const { return m_engineView; }

private:
    QWidget *m_engineView = nullptr;
};
