#include "ui/pages/saved_devices_page.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/layouts.h"

#include "core/context/app_context.h"
#include "core/controllers/my_equipments_controller.h"
#include "core/models/equipment_group_list_model.h"
#include "core/notifications/notifier.h"
#include "ui/pages/reachability_news_text.h"
#include "ui/pages/saved_devices_dialogs.h"
#include "ui/widgets/saved/saved_actions.h"
#include "ui/widgets/saved/saved_counters.h"
#include "ui/widgets/saved/saved_devices_view.h"
#include "ui/widgets/saved/saved_empty_state.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int gapAboveList = 20;

} // namespace

SavedDevicesPage::SavedDevicesPage(const CurrentTheme &theme, AppContext &context,
                                   WebPageOpener &webPages, QWidget *parent)
    : QWidget(parent), m_theme(theme), m_controller(&context.equipments()),
      m_counters(new SavedCounters(theme, m_controller)), m_actions(new SavedActions(theme)),
      m_view(new SavedDevicesView(theme, &context.history())),
      m_emptyState(new SavedEmptyState(theme)),
      m_dialogs(new SavedDevicesDialogs(theme, m_controller, context.notifier(), webPages,
                                        {context.history(), context.fileDialogs()}, this)) {
    setObjectName(QStringLiteral("savedDevicesPage"));
    m_view->setModel(m_controller->groupedEquipmentModel());
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_counters);
    header->addStretch(1);
    header->addWidget(m_actions);

    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->setSpacing(gapAboveList);
    layout->addLayout(header);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_emptyState, 1);
    connectActions();
    connectView();
    // While the window is hidden in the tray the news goes to the desktop: shown in the window
    // as well, a night's worth would queue up for whoever opens it.
    connect(m_controller, &MyEquipmentsController::reachabilityNews, this,
            [this, &notifier = context.notifier()](const ReachabilityNews &news) {
                if (!window()->isVisible())
                    return;
                notifier.showInPlace(
                    reachability_news_text::topic(news), reachability_news_text::title(news),
                    reachability_news_text::message(news), reachability_news_text::isError(news));
            });
    showEmptyStateWhenNoGroups();
}

void SavedDevicesPage::connectActions() {
    connect(m_actions, &SavedActions::testRequested, this,
            [this] { m_controller->checkAllConnections(); });
    connect(m_actions, &SavedActions::exportRequested, this,
            [this] { m_controller->exportBackup(); });
    connect(m_actions, &SavedActions::importRequested, this,
            [this] { m_controller->importBackup(); });
    connect(m_actions, &SavedActions::newGroupRequested, m_dialogs,
            &SavedDevicesDialogs::openNewGroup);
    connect(m_actions, &SavedActions::addRequested, m_dialogs, &SavedDevicesDialogs::openManualAdd);
}

void SavedDevicesPage::connectView() {
    connect(m_view, &SavedDevicesView::webPageRequested, m_dialogs,
            &SavedDevicesDialogs::openWebPage);
    connect(m_view, &SavedDevicesView::deviceMenuRequested, m_dialogs,
            &SavedDevicesDialogs::showDeviceMenu);
    connect(m_view, &SavedDevicesView::groupMenuRequested, m_dialogs,
            &SavedDevicesDialogs::showGroupMenu);
    connect(m_view, &SavedDevicesView::newAddressRequested, m_dialogs,
            &SavedDevicesDialogs::confirmNewAddress);
    connect(m_view, &SavedDevicesView::foldRequested, this,
            [this](const QModelIndex &group, bool expanded) {
                m_controller->setGroupExpanded(
                    group.data(EquipmentGroupListModel::IdRole).toString(), expanded);
            });
    QAbstractItemModel *model = m_controller->groupedEquipmentModel();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &SavedDevicesPage::showEmptyStateWhenNoGroups);
    connect(model, &QAbstractItemModel::modelReset, this,
            &SavedDevicesPage::showEmptyStateWhenNoGroups);
}

void SavedDevicesPage::showEmptyStateWhenNoGroups() {
    const bool empty = m_controller->groupedEquipmentModel()->rowCount() == 0;
    m_emptyState->setVisible(empty);
    m_view->setVisible(!empty);
}

MyEquipmentsController *SavedDevicesPage::controller() const {
    return m_controller;
}

} // namespace zelk
