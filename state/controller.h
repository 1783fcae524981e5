#pragma once

#include <QObject>

namespace zelk::state {

// Base of the application's controllers: onInit runs once when the registry hands the
// controller out for the first time, onClose once when the registry disposes of it.
class Controller : public QObject {
    Q_OBJECT
public:
    explicit Controller(QObject *parent = nullptr) : QObject(parent) {}

    bool initialized() const { return m_initialized; }
    bool isClosed() const { return m_closed; }

    void init();
    void close();

protected:
    virtual void onInit() {}
    virtual void onClose() {}

private:
    bool m_initialized = false;
    bool m_closed = false;
};

} // namespace zelk::state
