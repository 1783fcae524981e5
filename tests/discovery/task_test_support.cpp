/*
 * Waits for a coroutine in a nested event loop, with settle() writing its result into a shared
 * Outcome that finish() reads.
 */
#include "task_test_support.h"

#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <memory>
#include <stdexcept>

namespace task_test_support {

namespace {

struct Outcome {
    bool done = false;
    std::exception_ptr failure;
    QEventLoop *loop = nullptr;
};

QCoro::Task<> settle(QCoro::Task<> task, std::shared_ptr<Outcome> outcome) {
    try {
        co_await task;
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->done = true;
    if (outcome->loop)
        outcome->loop->quit();
}

} // namespace

void finish(QCoro::Task<> task, std::chrono::milliseconds timeout) {
    const auto outcome = std::make_shared<Outcome>();
    settle(std::move(task), outcome);
    // A QCoro task starts at once and may be over already; a loop entered then would only end by
    // timeout.
    if (!outcome->done) {
        QEventLoop loop;
        outcome->loop = &loop;
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
        // After a timeout settle() may still finish later, and must not touch the destroyed loop.
        outcome->loop = nullptr;
    }
    if (!outcome->done)
        throw std::runtime_error("the task did not end in time");
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
}

} // namespace task_test_support
