/*
 * Shows one equipment group as a header over a body with its device rows, mirroring a branch of a
 * tree model. m_rows and m_rowsLayout hold the same rows in the model's order, so a position in
 * one is valid in the other and in the model; insertRows() and removeRows() must therefore be
 * called with the model's own ranges. Group data flows through refresh(), device data through
 * refreshRows(), and rebuildRows() starts over. User actions go to the controller or to dialogs,
 * not straight into the view. Arrow keys move the focus between header and rows.
 */
#include "presentation/widgets/saved/group_card.h"

#include "app_theme.h"
#include "presentation/controllers/my_equipments_controller.h"
#include "presentation/dialogs/delete_group_dialog.h"
#include "presentation/dialogs/export_group_dialog.h"
#include "presentation/dialogs/group_name_dialog.h"
#include "presentation/models/equipment_group_list_model.h"
#include "presentation/widgets/kit/divider.h"
#include "presentation/widgets/kit/popup_menu.h"
#include "presentation/widgets/kit/rounded_box.h"
#include "presentation/widgets/kit/theme_follower.h"
#include "presentation/widgets/saved/equipment_row.h"
#include "presentation/widgets/saved/group_card_header.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int cornerRadius = 12;
using GroupRole = EquipmentGroupListModel::Role;

// Returned without a parent; the body's layout gives it one.
QLabel *emptyText() {
    auto *label = new QLabel(QStringLiteral("Nenhum dispositivo neste grupo."));
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    label->setContentsMargins(16, 16, 16, 10);
    followTheme(label, [label] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, AppTheme::current().secondaryText);
        label->setPalette(palette);
    });
    return label;
}

} // namespace

GroupCard::GroupCard(MyEquipmentsController *controller, const QPersistentModelIndex &group,
                     QWidget *parent)
    : QWidget(parent), m_controller(controller), m_group(group), m_header(new GroupCardHeader),
      m_body(new QWidget), m_emptyText(emptyText()), m_rowsLayout(new QVBoxLayout) {
    setObjectName(QStringLiteral("groupCard"));

    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 6);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(new Divider);
    bodyLayout->addWidget(m_emptyText);
    m_rowsLayout->setSpacing(0);
    bodyLayout->addLayout(m_rowsLayout);

    auto *layout = new QVBoxLayout(this);
    // One pixel stays free on each side, so the children do not cover the outline of the box drawn
    // in paintEvent().
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body);

    // Only asks the controller for the opposite state. Header and body change when refresh() reads
    // the expanded role back.
    connect(m_header, &GroupCardHeader::toggleRequested, this,
            [this] { m_controller->setGroupExpanded(groupId(), !isExpanded()); });
    connect(m_header, &GroupCardHeader::optionsRequested, this, &GroupCard::openOptions);
    connect(m_header, &GroupCardHeader::stepRequested, this, [this](int step) {
        // From the header only a step down leads anywhere, and only while the rows are shown.
        if (step > 0 && isExpanded() && !m_rows.isEmpty())
            m_rows.first()->setFocus(Qt::OtherFocusReason);
    });

    refresh();
    rebuildRows();
}

QString GroupCard::groupId() const {
    return m_group.data(GroupRole::IdRole).toString();
}

QString GroupCard::name() const {
    return m_header->name();
}

bool GroupCard::isExpanded() const {
    return m_header->isExpanded();
}

void GroupCard::refresh() {
    // The persistent index becomes invalid when the group leaves the model; the card then keeps
    // what it last showed instead of going blank.
    if (!m_group.isValid())
        return;
    const QString name = m_group.data(GroupRole::NameRole).toString();
    m_header->setName(name);
    setAccessibleName(name);
    const bool expanded = m_group.data(GroupRole::ExpandedRole).toBool();
    m_header->setExpanded(expanded);
    m_body->setVisible(expanded);
}

void GroupCard::openOptions() {
    auto *anchor = m_header->optionsButton();
    auto *menu = new PopupMenu(QStringLiteral("Opções do grupo ") + name(), anchor);
    // The entries get copies, so a dialog opens with the id and name from when the menu was made.
    const QString id = groupId();
    const QString groupName = name();
    connect(menu->addItem(QStringLiteral("edit"), QStringLiteral("Editar Nome")),
            &QAction::triggered, this, [this, id, groupName] {
                GroupNameDialog::openRename(this, m_controller, id, groupName);
            });
    connect(menu->addItem(QStringLiteral("download"), QStringLiteral("Exportar Grupo")),
            &QAction::triggered, this,
            [this, id, groupName] { ExportGroupDialog::open(this, m_controller, id, groupName); });
    connect(menu->addItem(QStringLiteral("delete"), QStringLiteral("Excluir Grupo"),
                          PopupMenu::Tone::Destructive),
            &QAction::triggered, this,
            [this, id, groupName] { DeleteGroupDialog::open(this, m_controller, id, groupName); });
    menu->popUpUnder(anchor);
}

// Devices are children of the group's index. Needs a valid group, as an invalid index has no model
// to ask.
QModelIndex GroupCard::recordAt(int row) const {
    return m_group.model()->index(row, 0, m_group);
}

EquipmentRow *GroupCard::createRow(int row) {
    auto *equipmentRow = new EquipmentRow(m_controller, recordAt(row));
    // Captures the row and not its number, which shifts when rows before it come or go; stepFrom()
    // looks up the current position.
    connect(equipmentRow, &EquipmentRow::stepRequested, this,
            [this, equipmentRow](int step) { stepFrom(equipmentRow, step); });
    return equipmentRow;
}

// The model must already hold the new records, since each row reads its own on creation. Going
// upwards keeps every insert position valid: for 2 to 3, row 2 is in place before row 3 is put
// after it.
void GroupCard::insertRows(int first, int last) {
    for (int at = first; at <= last; ++at) {
        EquipmentRow *row = createRow(at);
        m_rows.insert(at, row);
        m_rowsLayout->insertWidget(at, row);
    }
    placeSeparators();
    showCount();
}

// A row may be the sender of the signal that led here (its own "Remover"), so it goes later;
// when it had the focus, the focus goes to its neighbour, or to the header.
void GroupCard::discardRow(EquipmentRow *row) {
    // Read before hide(), which moves the focus away. In an inactive window hasFocus() is false,
    // but the window still remembers its focus widget.
    const bool hadFocus = row->hasFocus() || window()->focusWidget() == row;
    const qsizetype at = m_rows.indexOf(row);
    m_rows.removeAt(at);
    m_rowsLayout->removeWidget(row);
    row->hide();
    row->deleteLater();
    if (!hadFocus)
        return;
    if (m_rows.isEmpty())
        m_header->setFocus(Qt::OtherFocusReason);
    else
        m_rows.at(std::min(at, m_rows.size() - 1))->setFocus(Qt::OtherFocusReason);
}

void GroupCard::removeRows(int first, int last) {
    // Goes backwards, so that each removal leaves the positions still to be removed unchanged.
    for (int at = last; at >= first; --at)
        discardRow(m_rows.at(at));
    placeSeparators();
    showCount();
}

void GroupCard::refreshRows(int first, int last, const QList<int> &roles) {
    // The second bound skips records that have no row yet.
    for (int at = first; at <= last && at < m_rows.size(); ++at)
        m_rows.at(at)->showRecord(recordAt(at), roles);
}

// Removes from the end, so focus held by a row is handed on until it reaches the header. An
// invalid group counts as empty.
void GroupCard::rebuildRows() {
    while (!m_rows.isEmpty())
        discardRow(m_rows.last());
    const int count = m_group.isValid() ? m_group.model()->rowCount(m_group) : 0;
    if (count > 0)
        insertRows(0, count - 1);
    else
        showCount();
}

// A step up from row 0 gives -1 and goes to the header; a step down from the last row does
// nothing.
void GroupCard::stepFrom(EquipmentRow *row, int step) {
    const qsizetype target = m_rows.indexOf(row) + step;
    if (target < 0)
        m_header->setFocus(Qt::OtherFocusReason);
    else if (target < m_rows.size())
        m_rows.at(target)->setFocus(Qt::OtherFocusReason);
}

// Goes over all rows because an insertion or removal at the top changes which row is first, the
// one without a line.
void GroupCard::placeSeparators() {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setSeparatorAbove(i > 0);
}

void GroupCard::showCount() {
    const int count = int(m_rows.size());
    m_header->setCount(count);
    m_emptyText->setVisible(count == 0);
}

void GroupCard::paintEvent(QPaintEvent *) {
    const AppTheme &theme = AppTheme::current();
    QPainter painter(this);
    RoundedBox::paint(painter, rect(), cornerRadius, theme.card, theme.divider);
}

} // namespace zelk
