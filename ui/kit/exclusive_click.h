#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace zelk {

// Runs an asynchronous operation when a button is clicked and ignores further clicks until it
// has finished, so a double click on "Salvar" saves once.
namespace exclusive_click {

// operation must not be a coroutine lambda with captures: its captures would be gone before
// it resumes. Let it call a coroutine that takes its inputs by value.
using Operation = std::function<QCoro::Task<>()>;

void attach(QPushButton *button, Operation operation);

QCoro::Task<> run(QPointer<QPushButton> button, Operation operation);

} // namespace exclusive_click

} // namespace zelk
