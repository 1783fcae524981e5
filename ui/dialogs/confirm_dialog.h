#pragma once

#include <QCoroTask>
#include <QWidget>

#include <functional>

namespace zelk {

class CurrentTheme;

// A question about one saved device, with "Cancelar" and a primary button that runs the
// operation and then closes the dialog (the operation reports its own outcome).
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 380;
    using Operation = std::function<QCoro::Task<>()>;

    static void open(const CurrentTheme &theme, QWidget *context, const QString &title,
                     const QString &question, const QString &confirmText, Operation operation);

private:
    explicit ConfirmDialog(const CurrentTheme &theme, const QString &question);
};

} // namespace zelk
