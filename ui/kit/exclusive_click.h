#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace zelk {

// Runs an asynchronous operation when a button is clicked and ignores further clicks until it
// has finished, so a double click on "Salvar" saves once.
class ExclusiveClick {
public:
    // operation must not be a coroutine lambda with captures: its captures would be gone before
    // it resumes. Let it call a coroutine that takes its inputs by value.
    using Operation = std::function<QCoro::Task<>()>;

    static void attach(QPushButton *button, Operation operation);

private:
    static QCoro::Task<> run(QPointer<QPushButton> button, Operation operation);
};

} // namespace zelk
