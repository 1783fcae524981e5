#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>

namespace zelk {

class CurrentTheme;

class MyEquipmentsController;
class Notifier;
class WebPageOpener;

namespace history {
class HistoryStore;
}
namespace platform {
class FileDialogService;
}

// What the saved devices page opens on the user's request: the row and group menus, the
// equipment and group dialogs, the web pages and the notifications that follow. Dialogs and
// messages appear over context while it is shown.
class SavedDevicesDialogs : public QObject {
    Q_OBJECT
public:
    // Where a device's history is read from, and the file dialogs its export asks.
    struct HistoryAccess {
        history::HistoryStore &store;
        platform::FileDialogService &fileDialogs;
    };

    SavedDevicesDialogs(const CurrentTheme &theme, MyEquipmentsController *controller,
                        Notifier &notifier, WebPageOpener &webPages, HistoryAccess history,
                        QWidget *context);

    void openWebPage(const QModelIndex &device);
    void showDeviceMenu(const QModelIndex &device, const QPoint &globalPos);
    void showGroupMenu(const QModelIndex &group, const QPoint &globalPos);
    // Asks whether to save the address discovery saw the device answer from.
    void confirmNewAddress(const QModelIndex &device);
    void openNewGroup();
    void openManualAdd();

private:
    const CurrentTheme &m_theme;
    const QPointer<MyEquipmentsController> m_controller;
    Notifier &m_notifier;
    WebPageOpener &m_webPages;
    const HistoryAccess m_history;
    QWidget *const m_context;
};

} // namespace zelk
