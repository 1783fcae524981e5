// The floor for start-up: a bare Qt window of the program's size and title whose top strip has
// the colour of the program's app bar, so that startup-bench sees its first frame the same way.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgb(0x0F172A));
        painter.fillRect(QRect(0, 0, width(), 80), QColor::fromRgb(0x1E293B));
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    EmptyWindow window;
    window.setWindowTitle(QStringLiteral("Zelk Device Discovery"));
    window.resize(1000, 600);
    window.show();
    return application.exec();
}
