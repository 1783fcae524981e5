#include "main_window.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    MainWindow window;
    if (!window.startApplication())
        return 1;
    return application.exec();
}
