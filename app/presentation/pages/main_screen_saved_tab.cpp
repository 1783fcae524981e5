// The saved devices tab: counters, actions and the list of group cards.
#include "main_screen.h"

#include "app_theme.h"
#include "buttons.h"
#include "group_card.h"
#include "group_card_list.h"
#include "labels.h"
#include "material_icon.h"
#include "my_equipments_controller.h"
#include "registry.h"
#include "tracking_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace zelk {

namespace {

// Given to both text buttons of the actions row, which come from different builders with different
// style sheets, so that they stand equally tall.
constexpr int textButtonHeight = 48;
constexpr int actionIconSize = 22;

// Scans the whole saved list on each call and keeps no running total, so the result matches the
// list at that moment. Each device falls under exactly one of the two flags: of five devices with
// three online, true gives "3" and false gives "2". An empty list gives "0" for both.
QString countOf(const MyEquipmentsController *controller, bool online) {
    const QList<SavedEquipment> &equipments = controller->equipments.items();
    return QString::number(std::count_if(
        equipments.cbegin(), equipments.cend(),
        [online](const SavedEquipment &equipment) { return equipment.isOnline() == online; }));
}

// The button comes back without a parent and without a height: the caller sets the height, and the
// layout that takes the button in gives it a parent.
QPushButton *outlinedButton(const QString &text, const QString &iconName,
                            const QColor &dividerColor, const QColor &textColor) {
    auto *button = new QPushButton(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(MaterialIcon::icon(iconName, 20, AppTheme::accentGreen()));
    // The three colours go into one arg() call, which fills %1 to %3 in a single pass. The hover
    // rule changes only the background, so the border and the text stay put under the pointer.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; "
                       "border-radius: 10px; padding: 0 18px; font-size: 13px; font-weight: 600; }"
                       "QPushButton:hover { background: %3; }")
            .arg(Labels::css(textColor), Labels::css(dividerColor),
                 Labels::css(AppTheme::withOpacity(AppTheme::accentGreen(), 0.08))));
    return button;
}

MyEquipmentsController *lookUpController() {
    // The first lookup builds the controller, which starts loading; nothing it reads may tie
    // the frame's region (which is building this tab) to the saved lists.
    state::TrackingScope untracked;
    // The lookup is finished before the scope object is destroyed, so whatever the controller
    // reads while being built is still covered. The pointer is borrowed from the registry; callers
    // must not delete it.
    return &state::Registry::global().find<MyEquipmentsController>();
}

} // namespace

// The palette is read from the theme here and handed down as parameters. The accent colours are
// the exception: the builders below fetch those from AppTheme themselves.
QWidget *MainScreen::_buildSavedDevicesTab() {
    const AppTheme &theme = AppTheme::current();
    return _buildMyEquipmentsView(theme.card, theme.divider, theme.text, theme.secondaryText);
}

// The view is created before its contents because the action buttons and the group cards both
// receive it as a parameter. The header is a layout without a widget of its own; its children
// become children of the view once it is added to the view's layout.
QWidget *MainScreen::_buildMyEquipmentsView(const QColor &cardColor, const QColor &dividerColor,
                                            const QColor &textColor,
                                            const QColor &secondaryTextColor) {
    MyEquipmentsController *controller = lookUpController();
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("myEquipmentsView"));

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(
        _buildSavedCounters(controller, cardColor, dividerColor, textColor, secondaryTextColor));
    // The stretch takes all spare width, which keeps the counters at the left edge and the actions
    // at the right.
    header->addStretch(1);
    header->addWidget(_buildSavedActions(view, controller, dividerColor, textColor));

    // The four colours are copied into one value because the card callback may run after this
    // function has returned, when the reference parameters can no longer be used.
    const GroupCard::Colors colors{cardColor, dividerColor, textColor, secondaryTextColor};
    // The callback captures raw pointers to this screen, the view and the controller, so all three
    // must be alive whenever a card is made. The group and its equipment arrive as arguments on
    // each call and are not kept by the lambda.
    auto makeCard = [this, view, controller, colors](const EquipmentGroup &group,
                                                     const QList<SavedEquipment> &equipments) {
        return _buildGroupCard(view, controller, group.id(), group.name(), equipments, colors.card,
                               colors.divider, colors.text, colors.secondaryText);
    };
    auto *groupList =
        new GroupCardList(controller->groups, controller->equipments, controller->expandedGroups,
                          makeCard, _buildSavedEmptyState(textColor, secondaryTextColor));

    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addLayout(header);
    // With the only stretch factor in this layout, the list receives the height left over by the
    // header.
    layout->addWidget(groupList, 1);
    return view;
}

// Both cards take the same colours and differ in icon, accent, caption and the flag passed to
// countOf.
QWidget *MainScreen::_buildSavedCounters(MyEquipmentsController *controller,
                                         const QColor &cardColor, const QColor &dividerColor,
                                         const QColor &textColor,
                                         const QColor &secondaryTextColor) {
    auto *counters = new QWidget;
    auto *layout = new QHBoxLayout(counters);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The count is passed as a function, not as finished text, so it can be evaluated again after
    // the list changes. The lambda holds the bare controller pointer, which must therefore outlive
    // the card.
    layout->addWidget(_buildStatCard(dividerColor, cardColor, QStringLiteral("wifi"),
                                     AppTheme::accentGreen(), secondaryTextColor, textColor,
                                     QStringLiteral("Dispositivos Online"),
                                     [controller] { return countOf(controller, true); }));
    layout->addWidget(_buildStatCard(dividerColor, cardColor, QStringLiteral("wifi_off"),
                                     AppTheme::neutralGrey(), secondaryTextColor, textColor,
                                     QStringLiteral("Dispositivos Offline"),
                                     [controller] { return countOf(controller, false); }));
    return counters;
}

// The three icon buttons call the controller directly, while the two text buttons go through a
// dialog of this screen, with context passed along to it.
QWidget *MainScreen::_buildSavedActions(QWidget *context, MyEquipmentsController *controller,
                                        const QColor &dividerColor, const QColor &textColor) {
    const QColor green = AppTheme::accentGreen();
    auto *testButton = Buttons::icon(QStringLiteral("sync"), actionIconSize, green,
                                     QStringLiteral("Testar Conexões"));
    auto *exportButton = Buttons::icon(QStringLiteral("download"), actionIconSize, green,
                                       QStringLiteral("Exportar Backup"));
    auto *importButton = Buttons::icon(QStringLiteral("upload"), actionIconSize, green,
                                       QStringLiteral("Importar Backup"));
    auto *newGroupButton = outlinedButton(
        QStringLiteral("Novo Grupo"), QStringLiteral("create_new_folder"), dividerColor, textColor);
    auto *addButton =
        Buttons::filled(QStringLiteral("Adicionar Dispositivo"), QStringLiteral("add"));
    newGroupButton->setFixedHeight(textButtonHeight);
    addButton->setFixedHeight(textButtonHeight);

    // Each connection names its own button as the context object, so it ends when the button is
    // destroyed and the captured pointers are not used after that.
    connect(testButton, &QPushButton::clicked, testButton,
            [controller] { controller->checkAllConnections(); });
    connect(exportButton, &QPushButton::clicked, exportButton,
            [controller] { controller->exportBackup(); });
    connect(importButton, &QPushButton::clicked, importButton,
            [controller] { controller->importBackup(); });
    // The captured context is the view that this row is placed in. The button is deleted along
    // with that view, so a click cannot reach a view that is already gone.
    connect(newGroupButton, &QPushButton::clicked, newGroupButton,
            [this, context, controller] { _showAddGroupModal(context, controller); });
    connect(addButton, &QPushButton::clicked, addButton,
            [this, context, controller] { _showManualAddDialog(context, controller); });

    auto *actions = new QWidget;
    auto *layout = new QHBoxLayout(actions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *button :
         {static_cast<QWidget *>(testButton), static_cast<QWidget *>(exportButton),
          static_cast<QWidget *>(importButton)})
        layout->addWidget(button);
    // Added on top of the layout's spacing of 8, so the icon buttons and the text buttons are 12
    // pixels apart.
    layout->addSpacing(4);
    layout->addWidget(newGroupButton);
    layout->addWidget(addButton);
    return actions;
}

// Equal stretches above and below keep the block vertically centred at any height. The returned
// widget has no parent; it is handed to the group list.
QWidget *MainScreen::_buildSavedEmptyState(const QColor &textColor,
                                           const QColor &secondaryTextColor) {
    auto *emptyState = new QWidget;
    emptyState->setObjectName(QStringLiteral("savedEmptyState"));
    auto *layout = new QVBoxLayout(emptyState);
    layout->setSpacing(8);
    layout->addStretch(1);
    auto *icon = MaterialIcon::label(QStringLiteral("add_circle_outline"), 80,
                                     AppTheme::withOpacity(AppTheme::accentGreen(), 0.4));
    // The alignment keeps the icon at its own size and centres it; without it the label would be
    // given the full width of the layout.
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(Labels::text(QStringLiteral("Nenhum dispositivo adicionado."), 18,
                                   QFont::DemiBold, textColor),
                      0, Qt::AlignHCenter);
    layout->addWidget(
        Labels::text(QStringLiteral("Clique em \"Adicionar Dispositivo\" para começar."), 13,
                     QFont::Normal, secondaryTextColor),
        0, Qt::AlignHCenter);
    layout->addStretch(1);
    return emptyState;
}

} // namespace zelk
