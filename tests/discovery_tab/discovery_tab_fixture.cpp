/*
 * Runs the real main screen on a test environment and acts on it as a user would. The constructor
 * puts the fake repository and the timings into the options, then builds and shows the screen;
 * devices enter through receive(), which waits until they have been taken in. The lookup helpers
 * search the live widget tree on each call and skip what is hidden, and the clicking helpers send
 * mouse events to the positions found. Nothing is cached, so results follow the screen's present
 * state.
 */
#include "discovery_tab_fixture.h"

#include "core/controllers/device_controller.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/models/device_list_model.h"
#include "fake_device_repository.h"
#include "recording_notifier.h"
#include "test_environment.h"
#include "ui/kit/counter_card.h"
#include "ui/kit/modal_layer.h"
#include "ui/pages/equipment_outcome_text.h"
#include "ui/pages/main_screen.h"
#include "ui/widgets/discovery/category_filter_button.h"
#include "ui/widgets/discovery/device_table_view.h"
#include "ui/widgets/discovery/discovery_control_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace zelk;
using namespace std::chrono_literals;

namespace {
constexpr auto shortReplyWindow = 100ms;
}

DiscoveryTabFixture::DiscoveryTabFixture()
    : env(std::make_unique<TestEnvironment>()),
      repository(std::make_shared<FakeDeviceRepository>()) {
    // The options are filled in before context() is first asked for, so whatever is made there can
    // already see them.
    env->options.deviceRepository = repository;
    env->options.replyWindow = shortReplyWindow;
    // Much longer than a test runs, so no such period ends in the middle of one.
    env->options.checkPeriod = std::chrono::hours(1);
    // As the program does: what the saved lists' operations come to is worded.
    QObject::connect(&env->context(), &AppContext::equipmentsMade,
                     [notifier = env->notifier](MyEquipmentsController &equipments) {
                         equipment_outcome_text::showEveryOutcomeOf(equipments, *notifier);
                     });
    // Built after the connection above, since a signal sent while the screen is being made would
    // otherwise be missed.
    m_screen = std::make_unique<MainScreen>(theme, env->context());
    m_screen->resize(1000, 600);
    // The helpers filter by isVisible(), which is false for the screen's widgets until the window
    // is shown.
    m_screen->show();
    if (!QTest::qWaitForWindowExposed(m_screen.get()))
        qFatal("the screen was not shown");
}

DiscoveryTabFixture::~DiscoveryTabFixture() {
    // The screen was built on the environment's context, so it has to go first.
    m_screen.reset();
    env.reset();
}

DeviceController &DiscoveryTabFixture::controller() const {
    return env->context().devices();
}

MyEquipmentsController &DiscoveryTabFixture::equipments() const {
    return env->context().equipments();
}

void DiscoveryTabFixture::receive(const QList<Device> &devices) {
    // The spy counts from before the first publish. There are two waits because a delivered signal
    // is not yet a row: the controller may still hold replies back. On a timeout the macros fail
    // the test and leave this function only.
    QSignalSpy delivered(repository.get(), &DeviceRepository::deviceDiscovered);
    for (const Device &device : devices)
        repository->publish(device);
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), devices.size(), 5000);
    QTRY_VERIFY(!controller().hasPendingReplies());
}

QAbstractButton *DiscoveryTabFixture::button(const QString &accessibleName) const {
    for (auto *each : m_screen->findChildren<QAbstractButton *>())
        if (each->accessibleName() == accessibleName && each->isVisible())
            return each;
    return nullptr;
}

CategoryFilterButton *DiscoveryTabFixture::filterButton() const {
    return m_screen->findChild<CategoryFilterButton *>();
}

DiscoveryControlBar *DiscoveryTabFixture::controlBar() const {
    return m_screen->findChild<DiscoveryControlBar *>();
}

bool DiscoveryTabFixture::showsText(const QString &text) const {
    for (const QLabel *label : m_screen->findChildren<QLabel *>())
        if (label->text() == text && label->isVisible())
            return true;
    // Column titles are not labels; the header paints them from its model, so the text is asked
    // for there.
    for (const QHeaderView *header : m_screen->findChildren<QHeaderView *>()) {
        if (!header->isVisible() || !header->model())
            continue;
        for (int section = 0; section < header->count(); ++section)
            if (header->model()->headerData(section, header->orientation()).toString() == text)
                return true;
    }
    return false;
}

QString DiscoveryTabFixture::statValue() const {
    const QString prefix = QStringLiteral("Dispositivos Encontrados: ");
    // The number is cut from the accessible name: "Dispositivos Encontrados: 12" gives "12".
    // Without a visible card the result is empty.
    for (const CounterCard *card : m_screen->findChildren<CounterCard *>())
        if (card->accessibleName().startsWith(prefix) && card->isVisible())
            return card->accessibleName().mid(prefix.size());
    return {};
}

DeviceTableView *DiscoveryTabFixture::table() const {
    for (auto *view : m_screen->findChildren<DeviceTableView *>())
        if (view->isVisible())
            return view;
    return nullptr;
}

// Reads the first column from top to bottom, in the view's own row order. An empty list can mean
// no rows or no visible table.
QStringList DiscoveryTabFixture::tableHosts() const {
    QStringList hosts;
    if (DeviceTableView *view = table())
        for (int row = 0; row < view->model()->rowCount(); ++row)
            hosts.append(view->model()->index(row, 0).data().toString());
    return hosts;
}

void DiscoveryTabFixture::clickRow(int row) const {
    DeviceTableView *view = table();
    // visualRect() is in viewport coordinates, so the click goes to the viewport, not to the view.
    // A visible table is required here.
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    // The host cell, away from every button.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 40, rect.center().y()));
}

void DiscoveryTabFixture::clickActionButton(int row) const {
    // The button stands in the middle of the row's last cell.
    DeviceTableView *view = table();
    const QModelIndex cell = view->model()->index(row, DeviceListModel::ActionsColumn);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

QAction *DiscoveryTabFixture::menuEntry(const QString &text) const {
    // A pop-up menu is a window of its own, so it is taken from the application. The cast gives
    // null both without a pop-up and for one that is not a menu.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void DiscoveryTabFixture::choose(const QString &menuEntryText) const {
    QAction *entry = menuEntry(menuEntryText);
    if (!entry)
        qFatal("no menu entry %s", qPrintable(menuEntryText));
    // Cannot be null here: an entry was found, so the active pop-up is a menu. A real click is
    // sent instead of triggering the action, so the menu handles it as it would a user's.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

ModalLayer *DiscoveryTabFixture::dialog() const {
    for (auto *layer : m_screen->findChildren<ModalLayer *>())
        if (layer->isVisible())
            return layer;
    return nullptr;
}

QString DiscoveryTabFixture::infoValue(const QString &label) const {
    ModalLayer *layer = dialog();
    if (!layer)
        return {};
    // The line is found by its accessible name, and its value is the child label with the object
    // name "infoValue". No dialog, line or value gives an empty string.
    for (auto *row : layer->findChildren<QWidget *>())
        if (row->accessibleName() == label)
            if (auto *value = row->findChild<QLabel *>(QStringLiteral("infoValue")))
                return value->text();
    return {};
}
