#include "app_delegate.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    AppDelegate delegate;
    MainWindow window;
    if (!window.awakeFromNib())
        return 1;
    return application.exec();
}
