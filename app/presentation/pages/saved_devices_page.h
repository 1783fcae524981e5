#pragma once

#include <QPointer>
#include <QWidget>

namespace zelk {

class GroupCardList;
class MyEquipmentsController;
class SavedActions;
class SavedCounters;

// "Meus Dispositivos": the counters and the actions above the list of group cards. While the page
// is shown the controller monitors the equipment (a pass at once, then one every check period).
//
// The selection of the tab that first builds the page may be the one that creates the controller
// (its first lookup); a controller does not see the selection it was created in, so that first
// showing starts no monitoring: the pass at the end of loading is the only one until the tab is
// selected again.
class SavedDevicesPage : public QWidget {
    Q_OBJECT
public:
    explicit SavedDevicesPage(QWidget *parent = nullptr);
    ~SavedDevicesPage() override;

    MyEquipmentsController *controller() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_firstShowUnseen;
    const QPointer<MyEquipmentsController> m_controller;
    SavedCounters *const m_counters;
    SavedActions *const m_actions;
    GroupCardList *const m_groupList;
};

} // namespace zelk
