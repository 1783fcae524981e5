#pragma once

#include <QTimer>
#include <QWidget>

namespace zelk {

class CurrentTheme;

class CounterCard;
class MyEquipmentsController;

// The counters of the saved devices page: online and offline equipment over the whole list.
// They follow the controller's counts as connection results arrive, at most ten times a second:
// a pass changes them thousands of times.
class SavedCounters : public QWidget {
    Q_OBJECT
public:
    SavedCounters(const CurrentTheme &theme, MyEquipmentsController *controller,
                  QWidget *parent = nullptr);

    CounterCard *online() const { return m_online; }
    CounterCard *offline() const { return m_offline; }

private:
    const CurrentTheme &m_theme;
    void showCounts();

    MyEquipmentsController *const m_controller;
    QTimer *const m_refresh;
    CounterCard *const m_online;
    CounterCard *const m_offline;
};

} // namespace zelk
