#pragma once

#include "observable.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zelk {

// The application's one screen: the app bar with the tab switcher and the theme switch, and the
// body showing the discovery tab or the saved devices tab. It keeps no state of its own; what
// it shows comes from activeTab and from the controllers in the registry.
class MainScreen : public QWidget {
    Q_OBJECT
public:
    explicit MainScreen(QWidget *parent = nullptr);

    // 0: discovery tab, 1: saved devices tab. Process-wide, never stored.
    static state::Observable<int> &activeTab();

    static void showCompactSnackbar(const QString &title, const QString &message,
                                    bool isError = false);

    // Hands address to the default browser, or reports that it cannot be opened while the
    // widget that asked (context) is still shown.
    static QCoro::Task<> _openWebPage(QPointer<QWidget> context, QString address);

    // A counter card: icon square, label and a value that follows what valueText reads.
    QWidget *_buildStatCard(const QColor &borderColor, const QColor &backgroundColor,
                            const QString &iconName, const QColor &accentColor,
                            const QColor &labelColor, const QColor &valueColor,
                            const QString &label, std::function<QString()> valueText);

    // Whether the part of the screen that context stands for is still shown.
    static bool isStillShown(const QPointer<QWidget> &context);

private:
    QWidget *_buildAppBar();
    QWidget *_buildBrand();
    QWidget *_buildTabSwitcher();
    QWidget *_buildTabButton(const QString &label, int tab);
    QWidget *_buildThemeSwitch();
    QWidget *_buildBody();

    // ---- Discovery tab: control bar, device table, device dialogs ----
    // (Types named "class X" here are zelk types declared in their own headers.)
    QWidget *_buildDiscoveryTab();
    QWidget *_buildClearTableLine(const QColor &secondaryTextColor);

    QWidget *_buildControlBar(const QColor &cardColor, const QColor &dividerColor,
                              const QColor &textColor, const QColor &secondaryTextColor);
    QWidget *_buildZeroMacIndicator(class DiscoveryWarningCounts *counts, const QColor &cardColor,
                                    const QColor &textColor);
    QWidget *_buildIpConflictIndicator(class DiscoveryWarningCounts *counts,
                                       const QColor &cardColor, const QColor &textColor);
    QWidget *_buildWarningIndicator(const QString &iconName, const QColor &accentColor,
                                    const QString &title, const QString &message,
                                    const QColor &cardColor, const QColor &textColor);
    QWidget *_buildFilterButton(const QColor &cardColor, const QColor &dividerColor,
                                const QColor &textColor);
    void _showFilterMenu(QWidget *button, const QColor &textColor);
    QWidget *_buildSearchButton();

    QWidget *_buildDeviceTableCard(const QColor &cardColor, const QColor &panelShade,
                                   const QColor &dividerColor, const QColor &textColor,
                                   const QColor &secondaryTextColor);
    QWidget *_buildDeviceTable(class DeviceTableModel *model, const QColor &panelShade,
                               const QColor &dividerColor, const QColor &textColor,
                               const QColor &secondaryTextColor);
    QWidget *_buildHeaderStrip(const QColor &panelShade);
    QWidget *_buildHeaderCell(const QString &label, int weight);
    QWidget *_buildEmptyState(bool filterActive, const QColor &textColor,
                              const QColor &secondaryTextColor);
    void _showRowMenu(QPointer<QWidget> context, const class Device &device, QPoint globalPos);
    QCoro::Task<> _openDeviceWebPage(QPointer<QWidget> context, class Device device);

    void _showDeviceInfo(QPointer<QWidget> context, class Device device);
    QWidget *_buildInfoRow(const QString &label, const QString &value,
                           const struct AppTheme &theme);
    QCoro::Task<> _showAddDiscoveredModal(QPointer<QWidget> context, class Device device);
    QCoro::Task<> _saveDiscovered(QPointer<class ModalLayer> dialog, class Device device,
                                  QString name, QString groupId);
    // ---- end of discovery tab ----

    // ---- Saved devices tab ----
    QWidget *_buildSavedDevicesTab();
    // ---- end of saved devices tab ----
};

} // namespace zelk
