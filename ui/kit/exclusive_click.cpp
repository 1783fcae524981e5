#include "ui/kit/exclusive_click.h"

namespace zelk {

void exclusive_click::attach(QPushButton *button, Operation operation) {
    QObject::connect(button, &QPushButton::clicked, button,
                     [button, operation] { run(button, operation); });
}

QCoro::Task<> exclusive_click::run(QPointer<QPushButton> button, Operation operation) {
    if (!button->isEnabled())
        co_return;
    button->setEnabled(false);
    try {
        co_await operation();
    } catch (...) {
        // A failed operation stops where it failed; its dialog stays open for another try.
    }
    if (button)
        button->setEnabled(true);
}

} // namespace zelk
