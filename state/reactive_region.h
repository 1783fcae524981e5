#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zelk::state {

class Autorun;

// A widget that shows what its builder returns and builds it again whenever an observable that
// the builder read has changed. Any number of changes in one turn of the event loop give a
// single rebuild, in a later turn.
class ReactiveRegion : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *()>;

    explicit ReactiveRegion(Builder builder, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    int buildCount() const;

Q_SIGNALS:
    void rebuilt();

private:
    void replaceContent(QWidget *fresh);

    Builder m_builder;
    QVBoxLayout *const m_layout;
    QPointer<QWidget> m_content;
    Autorun *m_autorun = nullptr;
};

} // namespace zelk::state
