#pragma once

#include <QPointer>
#include <QWidget>

namespace zelk {

class MyEquipmentsController;
class SavedActions;
class SavedCounters;
class SavedDevicesDialogs;
class SavedDevicesView;
class SavedEmptyState;

// "Meus Dispositivos": the counters and the actions above the list of groups and their devices
// (or the empty state when there is no group). The page does what its parts ask for: the
// controller's operations, and through SavedDevicesDialogs the menus, dialogs and web pages.
// While the page is shown the controller monitors the equipment (a pass at once, then one every
// check period), and the page tells what the passes changed.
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
    SavedDevicesView *view() const { return m_view; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void connectActions();
    void connectView();
    void showEmptyStateWhenNoGroups();

    bool m_firstShowUnseen;
    const QPointer<MyEquipmentsController> m_controller;
    SavedCounters *const m_counters;
    SavedActions *const m_actions;
    SavedDevicesView *const m_view;
    SavedEmptyState *const m_emptyState;
    SavedDevicesDialogs *const m_dialogs;
};

} // namespace zelk
