// discovery-tab-screenshots: saves pictures of the discovery tab's explanations, for looking at
// them: an empty search with its reason, a row with the wrong-subnet chip, the routed-search
// dialog with a refused subnet, selected rows with every kind of chip in both themes.
// Usage: discovery-tab-screenshots OUTPUT_FOLDER

#include "core/controllers/device_controller.h"
#include "core/domain/entities/discovery_failure.h"
#include "core/models/device_list_model.h"
#include "discovery_tab_fixture.h"
#include "fake_device_repository.h"
#include "theme_switch.h"
#include "ui/dialogs/subnet_search_dialog.h"
#include "ui/pages/main_screen.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/discovery/device_row_delegate.h"
#include "ui/widgets/discovery/device_table_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

// Pending events are handled first so that late layout and repaints are in the picture. The
// outcome is both printed and returned, so a failed save reaches the exit code.
bool save(QWidget *window, const QString &path) {
    QApplication::processEvents();
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

// Keeps the event loop running while it waits, for at most five seconds; false means the condition
// never came true.
bool waitFor(const std::function<bool()> &condition) {
    return QTest::qWaitFor(condition, 5000);
}

} // namespace

// Returns 2 without a folder, 1 if a wait or a save failed, and 0 otherwise. Each block below has
// its own fixture, destroyed before the next is made, so no devices or dialogs carry over.
int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Gathered with &=, which does not short-circuit: after a failure the remaining pictures are
    // still taken.
    bool ok = true;
    {
        DiscoveryTabFixture tab;
        // Set before the click, so that the search it starts already meets the failure.
        tab.repository->failure = std::make_exception_ptr(
            DiscoveryFailure(DiscoveryFailure::Kind::PortInUse, u"outro-programa (PID 4242)"_s));
        QTest::mouseClick(tab.button(u"Procurar Dispositivos"_s), Qt::LeftButton);
        ok &= waitFor([&] {
            return tab.showsText(u"A porta UDP 30303 está em uso por outro-programa (PID 4242)"_s);
        });
        ok &= save(tab.screen(), out.filePath(u"discovery-empty-port-in-use.png"_s));
    }
    {
        DiscoveryTabFixture tab;
        const ReceivingInterface eth0(u"enp3s0"_s, u"192.168.1.20"_s, 24);
        tab.receive({Device(u"ZELK-FONTE-RACK-01"_s, u"A4:C1:38:10:00:01"_s, u"192.168.1.31"_s,
                            u"14"_s, u"80"_s, u"3.2.7"_s, u"HW 2.1"_s)
                         .withReceivingInterface(eth0),
                     Device(u"ZELK-PDU-FABRICA"_s, u"A4:C1:38:10:00:02"_s, u"192.168.0.100"_s,
                            u"36"_s, u"80"_s, u"3.2.7"_s, u"HW 2.0"_s)
                         .withReceivingInterface(eth0)});
        DeviceTableView *view = tab.table();
        // The chip stands in the middle of the address cell.
        const QPoint point =
            view->visualRect(view->model()->index(1, DeviceListModel::IpColumn)).center();
        // The tooltip is asked for directly, without waiting for the mouse to hover. The event
        // needs the point twice: in the viewport and on the screen.
        QHelpEvent help(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(view->viewport(), &help);
        ok &= save(tab.screen(), out.filePath(u"discovery-wrong-subnet.png"_s));
        // Offscreen windows do not include tooltips: the tooltip window on its own.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                ok &= save(top, out.filePath(u"discovery-wrong-subnet-tooltip.png"_s));

        QTest::mouseClick(tab.button(u"Procurar em outra rede"_s), Qt::LeftButton);
        QLineEdit *field = nullptr;
        // The field is looked up again on each try, as it may not exist right after the click. The
        // lambda captures it by reference, so it is set once the wait succeeds.
        ok &= waitFor([&] {
            field = tab.screen()->findChild<QLineEdit *>(u"subnetField"_s);
            return field && field->isVisible();
        });
        // A /16 has 65,536 addresses, far above the 4,096 that a /20 allows, so the dialog refuses
        // it.
        QTest::keyClicks(field, u"10.0.0.0/16"_s);
        QTest::mouseClick(tab.button(u"Procurar"_s), Qt::LeftButton);
        ok &= save(tab.screen(), out.filePath(u"discovery-other-network.png"_s));
    }
    {
        DiscoveryTabFixture tab;
        const ReceivingInterface eth0(u"enp3s0"_s, u"192.168.1.20"_s, 24);
        // Model, port, hardware and receiving card are the same for all, so the rows differ only
        // in what the chips and texts depend on.
        const auto device = [&](const QString &host, const QString &mac, const QString &ip,
                                const QString &os) {
            return Device(host, mac, ip, u"14"_s, u"80"_s, os, u"HW 2.1"_s)
                .withReceivingInterface(eth0);
        };
        tab.receive(
            {device(u"ZELK-FONTE-RACK-01"_s, u"A4:C1:38:10:00:01"_s, u"192.168.1.31"_s, u"3.2.7"_s),
             device(u"ZELK-PDU-ZERADA"_s, u"00:00:00:00:00:00"_s, u"192.168.1.32"_s, u"3.2.5"_s),
             device(u"ZELK-GEMEA-A"_s, u"A4:C1:38:10:00:03"_s, u"192.168.1.33"_s, u"---"_s),
             device(u"ZELK-GEMEA-B"_s, u"A4:C1:38:10:00:04"_s, u"192.168.1.33"_s, u"3.1.9"_s),
             device(u"ZELK-PDU-FABRICA"_s, u"A4:C1:38:10:00:05"_s, u"192.168.0.100"_s, u"3.2.7"_s),
             device(u"ZELK-SENSOR-NAO-SELECIONADO"_s, u"A4:C1:38:10:00:06"_s, u"192.168.1.36"_s,
                    u"3.0.2"_s)});
        // Only the first device's MAC ends in 01, so it alone belongs to a saved group.
        tab.controller().devices()->setSavedGroupLookup([](const QString &mac) {
            return mac.endsWith(u"01"_s) ? std::optional(u"Rack A"_s) : std::nullopt;
        });
        DeviceTableView *view = tab.table();
        // Five of the six rows: the last stays unselected for comparison. Select adds to the
        // selection without clearing the rows chosen before.
        for (int row = 0; row < 5; ++row)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The same selection is pictured twice; the theme's name goes into the file name, so the
        // second picture does not overwrite the first.
        for (const ThemeMode mode : {ThemeMode::Dark, ThemeMode::Light}) {
            switchTheme(tab.theme, mode);
            const QString name = mode == ThemeMode::Dark ? u"dark"_s : u"light"_s;
            ok &= save(tab.screen(), out.filePath(u"discovery-selected-rows-%1.png"_s.arg(name)));
        }
        // The loop ends in the light theme, so the dark one is put back before the fixture goes.
        switchTheme(tab.theme, ThemeMode::Dark);
    }
    return ok ? 0 : 1;
}
