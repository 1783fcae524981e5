#pragma once

#include "core/domain/entities/device.h"
#include "ui/theme/current_theme.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <memory>

class FakeDeviceRepository;
class QAbstractButton;
class QWidget;
class TestEnvironment;

class QAction;

namespace zelk {
class CategoryFilterButton;
class DeviceController;
class DeviceTableView;
class DiscoveryControlBar;
class MainScreen;
class ModalLayer;
class MyEquipmentsController;
} // namespace zelk

// The main screen on the discovery tab, fed by a fake device source, with fake platform
// services and a recording notifier. Helpers find what a user sees by its text or name.
class DiscoveryTabFixture {
public:
    DiscoveryTabFixture();
    ~DiscoveryTabFixture();

    zelk::CurrentTheme theme;
    std::unique_ptr<TestEnvironment> env;
    std::shared_ptr<FakeDeviceRepository> repository;
    zelk::MainScreen *screen() const { return m_screen.get(); }
    zelk::DeviceController &controller() const;
    zelk::MyEquipmentsController &equipments() const;

    // Delivers the replies and waits until the table has taken them.
    void receive(const QList<zelk::Device> &devices);

    QAbstractButton *button(const QString &accessibleName) const;
    zelk::CategoryFilterButton *filterButton() const;
    zelk::DiscoveryControlBar *controlBar() const;
    // A label, or a column header of the table, showing exactly this text.
    bool showsText(const QString &text) const;
    QString statValue() const;
    zelk::DeviceTableView *table() const;
    QStringList tableHosts() const;
    void clickRow(int row) const;
    void clickActionButton(int row) const;
    // The entry of the open pop-up menu with this text, or null.
    QAction *menuEntry(const QString &text) const;
    void choose(const QString &menuEntryText) const;
    zelk::ModalLayer *dialog() const;
    // The value of the information dialog's line with this label.
    QString infoValue(const QString &label) const;

private:
    std::unique_ptr<zelk::MainScreen> m_screen;
};
