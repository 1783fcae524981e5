#pragma once

#include <QPointer>
#include <QWidget>

namespace zelk {

class CurrentTheme;

class AppContext;
class MyEquipmentsController;
class Notifier;
class SavedActions;
class SavedCounters;
class SavedDevicesDialogs;
class SavedDevicesView;
class SavedEmptyState;
class WebPageOpener;

// "Meus Dispositivos": the counters and the actions above the list of groups and their devices
// (or the empty state when there is no group). The page does what its parts ask for: the
// controller's operations, and through SavedDevicesDialogs the menus, dialogs and web pages.
// The page tells what the monitoring passes changed. Building it makes the equipment controller
// unless something made it before.
class SavedDevicesPage : public QWidget {
    Q_OBJECT
public:
    SavedDevicesPage(const CurrentTheme &theme, AppContext &context, WebPageOpener &webPages,
                     QWidget *parent = nullptr);

    MyEquipmentsController *controller() const;
    SavedDevicesView *view() const { return m_view; }

private:
    const CurrentTheme &m_theme;
    void connectActions();
    void connectView();
    void showEmptyStateWhenNoGroups();

    const QPointer<MyEquipmentsController> m_controller;
    SavedCounters *const m_counters;
    SavedActions *const m_actions;
    SavedDevicesView *const m_view;
    SavedEmptyState *const m_emptyState;
    SavedDevicesDialogs *const m_dialogs;
};

} // namespace zelk
