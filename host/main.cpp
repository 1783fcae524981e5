#include "main_window.h"

#include "platform/desktop/program_instance.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

using zelk::platform::ProgramInstance;

// A copy that hangs cannot show its window; a second one beside it would write the same files.
void tellThatTheRunningCopyHangs(const ProgramInstance &instance) {
    std::fprintf(stderr, "Another copy of the program runs but does not answer: %s\n",
                 qPrintable(instance.errorString()));
    QMessageBox::warning(nullptr, QStringLiteral("Zelk Device Discovery"),
                         QStringLiteral("O Zelk Device Discovery já está aberto, mas não responde. "
                                        "Feche-o (ou encerre o processo) e abra-o de novo."));
}

// Shown again wherever it is: hidden in the tray, minimised or behind another window.
void bringToFront(QWidget &window) {
    window.showNormal();
    window.raise();
    window.activateWindow();
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    ProgramInstance instance(ProgramInstance::userAddress());
    switch (instance.start()) {
    case ProgramInstance::Start::HandedOver:
        return 0;
    case ProgramInstance::Start::Unanswered:
        tellThatTheRunningCopyHangs(instance);
        return 1;
    case ProgramInstance::Start::Unguarded:
        std::fprintf(stderr, "Later copies of the program will not find this one: %s\n",
                     qPrintable(instance.errorString()));
        break;
    case ProgramInstance::Start::Listening:
        break;
    }
    MainWindow window;
    QObject::connect(&instance, &ProgramInstance::showRequested, &window,
                     [&window] { bringToFront(window); });
    if (!window.startApplication())
        return 1;
    return application.exec();
}
