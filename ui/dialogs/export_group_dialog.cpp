/*
 * Builds the dialog that picks which devices of one group go into an export, and starts that
 * export. open takes a snapshot of the group's records and, unless it is empty, fills a checkable
 * item model from it. The list draws that model through ExportPickDelegate, and the ticks live in
 * the model alone. A click on the export button reads the ticked ids back and hands them to
 * exportSelection, a coroutine that either asks for at least one device or closes the dialog and
 * passes the ids to the controller.
 */
#include "ui/dialogs/export_group_dialog.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/fonts.h"

#include "ui/kit/layouts.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/notifications/notifier.h"
#include "ui/dialogs/export_pick_delegate.h"
#include "ui/dialogs/plain_dialog_title.h"
#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/divider.h"
#include "ui/kit/exclusive_click.h"
#include "ui/kit/labels.h"
#include "ui/kit/modal_dialogs.h"
#include "ui/kit/modal_layer.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_follower.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int exportWidth = 400;
constexpr int exportHeight = 300;
const QString hintText = QStringLiteral("Selecione os dispositivos que deseja incluir no arquivo:");

// The display text is just the name, so the id and the address travel in roles of their own:
// selectedIds reads the one, the delegate the other. The flags leave out ItemIsEditable, so a name
// cannot be changed in place.
QStandardItem *pickOf(const SavedEquipment &record) {
    auto *pick = new QStandardItem(record.customName());
    pick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    pick->setCheckState(Qt::Checked);
    pick->setData(record.id(), ExportGroupDialog::IdRole);
    // The explicit QString matters where + yields a QStringBuilder, which is no value for a
    // QVariant. An ip of "host" and a port of "80" give "host · 80".
    pick->setData(QString(record.ip() + QStringLiteral(" · ") + record.port()),
                  ExportGroupDialog::AddressRole);
    pick->setToolTip(record.customName());
    return pick;
}

QLabel *hint(const CurrentTheme &theme) {
    auto *label = new QLabel(hintText);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    fonts::resize(label, 12);
    // The colour is looked up inside the lambda, so each run of it uses the theme's current
    // colours.
    followTheme(label, theme, [label, &theme] {
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                 .arg(labels::css(theme.colours().secondaryText)));
    });
    return label;
}

// Neither setModel nor setItemDelegate takes ownership: the model belongs to the dialog, and the
// delegate is parented to the list here.
QListView *pickList(const CurrentTheme &theme, QStandardItemModel *picks) {
    auto *list = new QListView;
    list->setObjectName(QStringLiteral("exportPicks"));
    list->setModel(picks);
    list->setItemDelegate(new ExportPickDelegate(theme, list));
    // The ticks are the choice, so the view's own selection is off. There is still a current row,
    // and Space acts on it.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setMouseTracking(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->viewport()->setAutoFillBackground(false);
    list->setAccessibleName(hintText);
    return list;
}

// The ids and the guarded pointers are taken by value because the coroutine can run on after the
// click handler has returned. notifier is a plain reference and must outlive it.
QCoro::Task<> exportSelection(QPointer<ModalLayer> layer,
                              QPointer<MyEquipmentsController> controller, Notifier &notifier,
                              QString groupId, QStringList selectedIds) {
    // Nothing ticked ends here with the dialog still open, so the user can tick a device and try
    // again.
    if (selectedIds.isEmpty()) {
        notifier.show(QStringLiteral("Atenção"),
                      QStringLiteral("Selecione pelo menos um dispositivo."), true);
        co_return;
    }
    if (layer)
        layer->close();
    co_await controller->exportSpecificGroup(groupId, selectedIds);
}

} // namespace

// m_picks has to be declared before m_list: members are initialised in declaration order, and
// pickList needs the finished model.
ExportGroupDialog::ExportGroupDialog(const CurrentTheme &theme,
                                     const QList<SavedEquipment> &records)
    : m_picks(new QStandardItemModel(this)), m_list(pickList(theme, m_picks)) {
    setObjectName(QStringLiteral("exportGroupForm"));
    for (const SavedEquipment &record : records)
        m_picks->appendRow(pickOf(record));
    // With a current row from the start, Space works as soon as the list has the focus.
    m_list->setCurrentIndex(m_picks->index(0, 0));

    auto *hintLabel = hint(theme);
    hintLabel->setBuddy(m_list);
    auto *selectAll =
        buttons::flat(theme, QStringLiteral("Selecionar Todos"), buttons::Ink::Accent);
    auto *selectNone = buttons::flat(theme, QStringLiteral("Desmarcar Todos"), buttons::Ink::Error);
    connect(selectAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(selectNone, &QPushButton::clicked, this, [this] { tickAll(false); });
    auto *bulk = new QHBoxLayout;
    bulk->addWidget(selectAll);
    bulk->addStretch(1);
    bulk->addWidget(selectNone);

    // The height is fixed and only the list has a stretch factor, so a long group scrolls inside
    // the list instead of growing the dialog.
    setFixedHeight(exportHeight);
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->setSpacing(8);
    layout->addWidget(hintLabel);
    layout->addLayout(bulk);
    layout->addWidget(new Divider(theme));
    layout->addWidget(m_list, 1);
}

// The ids come in row order, which is the order of the records. With no tick the list is empty,
// which exportSelection refuses.
QStringList ExportGroupDialog::selectedIds() const {
    QStringList ids;
    for (int row = 0; row < m_picks->rowCount(); ++row)
        if (m_picks->item(row)->checkState() == Qt::Checked)
            ids.append(m_picks->item(row)->data(IdRole).toString());
    return ids;
}

void ExportGroupDialog::tickAll(bool ticked) {
    for (int row = 0; row < m_picks->rowCount(); ++row)
        m_picks->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void ExportGroupDialog::open(const CurrentTheme &theme, QWidget *context,
                             MyEquipmentsController *controller, Notifier &notifier,
                             const QString &groupId, const QString &groupName) {
    // The group's records as they are now, compared without trimming; they stay for the life
    // of the dialog.
    QList<SavedEquipment> records;
    for (const SavedEquipment &equipment : controller->equipments())
        if (equipment.groupId() == groupId)
            records.append(equipment);
    if (records.isEmpty()) {
        notifier.show(QStringLiteral("Atenção"),
                      QStringLiteral("Este grupo não possui dispositivos para exportar."), true);
        return;
    }

    auto *content = new ExportGroupDialog(theme, records);
    const QString title = QStringLiteral("Exportar Grupo \"") + groupName + QStringLiteral("\"");
    auto *card = new DialogCard(
        theme, QStringLiteral("download"),
        modal_dialogs::elidedTitle(title, exportWidth - modal_dialogs::titleWidthBesideIcon),
        content, exportWidth);
    showTitleAsPlainText(card);
    auto *exportButton = buttons::filled(theme, QStringLiteral("Exportar Selecionados"));
    const QPointer<ModalLayer> layer = modal_dialogs::open(context, card, exportButton);
    const QPointer<MyEquipmentsController> owner = controller;
    // The ids are read at the click, so the ticks as they stand then decide, not those at opening.
    exclusive_click::attach(exportButton, [layer, owner, &notifier, groupId, content] {
        return exportSelection(layer, owner, notifier, groupId, content->selectedIds());
    });
    content->m_list->setFocus();
}

} // namespace zelk
