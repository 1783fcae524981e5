#pragma once

#include <QImage>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace zelk {

class MyEquipmentsController;

// The program's icon in the system tray while it checks the saved devices in the background:
// the logo with the number of saved devices offline painted on it in red, and the same in
// words as its tooltip. Its menu opens the window ("Abrir") or quits ("Sair"); a click on the
// icon opens the window too.
class OfflineTrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    static constexpr int pictureSize = 64;

    explicit OfflineTrayIcon(MyEquipmentsController &equipments, QObject *parent = nullptr);
    ~OfflineTrayIcon() override;

    // The count as painted on the icon.
    int shownOfflineCount() const { return m_shownOfflineCount; }
    // "3 dispositivos offline", "Nenhum dispositivo offline", "Nenhum dispositivo salvo".
    static QString countText(int offline, int total);
    // The logo with the count on a red badge (none when nothing is offline); above 99, "99+".
    static QImage picture(int offline);

Q_SIGNALS:
    void openRequested();
    void quitRequested();

private:
    void showCounts();

    MyEquipmentsController &m_equipments;
    const std::unique_ptr<QMenu> m_menu;
    int m_shownOfflineCount = -1;
};

} // namespace zelk
