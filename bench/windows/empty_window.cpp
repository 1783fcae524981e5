// An empty Qt window of the program's size, built like the program: what the first frame of any
// Qt Widgets program costs, to compare the program's with.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zelk Device Discovery"));
    window.resize(1000, 600);
    window.show();
    return application.exec();
}
