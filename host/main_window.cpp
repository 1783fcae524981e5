#include "main_window.h"

#include "engine.h"
#include "register_generated_plugins.h"

#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent) : QWidget(parent) {
    resize(1000, 600);
}

bool MainWindow::awakeFromNib() {
    m_engineView = new QWidget;
    m_engineView->setObjectName(QStringLiteral("engineView"));
    const QRect frame = geometry();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_engineView);
    setGeometry(frame);
    RegisterGeneratedPlugins(this);
    return Engine::run(m_engineView);
}
