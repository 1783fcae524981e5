#pragma once

#include "observable.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedWidget;

namespace zelk {

class AppBar;

// The application's one screen: the app bar with the tab switcher and the theme switch, and the
// body showing the discovery tab or the saved devices tab. The discovery tab is built with the
// screen (its socket is bound right after start-up); the saved devices tab at its first showing.
// Both are kept while the other one is shown.
class MainScreen : public QWidget {
    Q_OBJECT
public:
    explicit MainScreen(QWidget *parent = nullptr);

    // 0: discovery tab, 1: saved devices tab. Process-wide, never stored.
    static state::Observable<int> &activeTab();

    static void showCompactSnackbar(const QString &title, const QString &message,
                                    bool isError = false);

    // Hands address to the default browser, or reports that it cannot be opened while the
    // widget that asked (context) is still shown. An address that is not a plain web address
    // of expectedHost (WebAddress) is not handed over.
    static QCoro::Task<> _openWebPage(QPointer<QWidget> context, QString address, QString expectedHost);

    // A counter card: icon square, label and a value that follows what valueText reads.
    QWidget *_buildStatCard(const QColor &borderColor, const QColor &backgroundColor,
                            const QString &iconName, const QColor &accentColor,
                            const QColor &labelColor, const QColor &valueColor,
                            const QString &label, std::function<QString()> valueText);

    // Whether the part of the screen that context stands for is still shown.
    static bool isStillShown(const QPointer<QWidget> &context);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showTab(int tab);
    void rebuildTabs();

    AppBar *const m_appBar;
    QStackedWidget *const m_pages;
    QWidget *m_discoveryTab = nullptr;
    QWidget *m_savedDevicesTab = nullptr;

    // ---- Discovery tab: control bar, device table, device dialogs ----
    // (Types named "class X" here are zelk types declared in their own headers.)
    QWidget *_buildDiscoveryTab();
    // ---- end of discovery tab ----

    // ---- Saved devices tab: view, group cards, equipment and group dialogs ----
    QWidget *_buildSavedDevicesTab();
    QWidget *_buildMyEquipmentsView(const QColor &cardColor, const QColor &dividerColor,
                                    const QColor &textColor, const QColor &secondaryTextColor);
    QWidget *_buildSavedCounters(class MyEquipmentsController *controller, const QColor &cardColor,
                                 const QColor &dividerColor, const QColor &textColor,
                                 const QColor &secondaryTextColor);
    QWidget *_buildSavedActions(QWidget *context, class MyEquipmentsController *controller,
                                const QColor &dividerColor, const QColor &textColor);
    QWidget *_buildSavedEmptyState(const QColor &textColor, const QColor &secondaryTextColor);
    class GroupCard *_buildGroupCard(QWidget *context, class MyEquipmentsController *controller,
                                     const QString &groupId, const QString &groupName,
                                     const QList<class SavedEquipment> &equipments,
                                     const QColor &cardColor, const QColor &dividerColor,
                                     const QColor &textColor, const QColor &secondaryTextColor);
    void _showGroupOptions(QWidget *context, class MyEquipmentsController *controller,
                           class GroupCard *card, QWidget *anchor, const QColor &textColor);
    void _showEquipmentActions(class MyEquipmentsController *controller, class EquipmentRow *row,
                               QWidget *anchor, const QColor &textColor);

    QCoro::Task<> _showManualAddDialog(QPointer<QWidget> context,
                                       class MyEquipmentsController *controller);
    void _showEditEquipmentModal(QWidget *context, class MyEquipmentsController *controller,
                                 const class SavedEquipment &equipment);
    void _showMoveGroupModal(QWidget *context, class MyEquipmentsController *controller,
                             const class SavedEquipment &equipment);

    void _showAddGroupModal(QWidget *context, class MyEquipmentsController *controller);
    void _showEditGroupModal(QWidget *context, class MyEquipmentsController *controller,
                             const QString &groupId, const QString &groupName);
    void _confirmDeleteGroup(QWidget *context, class MyEquipmentsController *controller,
                             const QString &groupId, const QString &groupName);
    void _showExportGroupModal(QWidget *context, class MyEquipmentsController *controller,
                               const QString &groupId, const QString &groupName);
    // ---- end of saved devices tab ----
};

} // namespace zelk
