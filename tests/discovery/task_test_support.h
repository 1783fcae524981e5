#pragma once

#include <QCoroTask>

#include <chrono>

namespace task_test_support {

// Runs the event loop until the task has ended, and rethrows the task's failure. (QCoro's
// waitFor never returns when the task fails.) Throws std::runtime_error when the task has not
// ended within the timeout.
void finish(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace task_test_support
