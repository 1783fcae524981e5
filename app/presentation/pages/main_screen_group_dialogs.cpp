// Dialogs that act on a whole group: new group, rename, delete and export a selection.
#include "main_screen.h"

#include "app_theme.h"
#include "buttons.h"
#include "dialog_card.h"
#include "exclusive_click.h"
#include "form_inputs.h"
#include "labels.h"
#include "material_icon.h"
#include "modal_dialogs.h"
#include "modal_layer.h"
#include "my_equipments_controller.h"
#include "observable_list.h"
#include "reactive_region.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int groupDialogWidth = 350;
constexpr int exportWidth = 400;
constexpr int exportHeight = 300;
constexpr int titleWidthBesideIcon = 52;
constexpr int tickSize = 20;
// Indent of the address line under a check box's text, past the tick.
constexpr int checkBoxTextIndent = 24;

using SelectedIds = state::ObservableList<QString>;

// When addGroup reports false the dialog stays open with the typed name still in the field, ready
// for another try. Renaming below follows the same pattern.
QCoro::Task<> createGroup(QPointer<ModalLayer> layer, QPointer<MyEquipmentsController> controller,
                          QString name) {
    const bool created = co_await controller->addGroup(name);
    if (created && MainScreen::isStillShown(layer.data()))
        layer->close();
}

QCoro::Task<> renameGroup(QPointer<ModalLayer> layer, QPointer<MyEquipmentsController> controller,
                          QString groupId, QString name) {
    const bool renamed = co_await controller->editGroupName(groupId, name);
    if (renamed && MainScreen::isStillShown(layer.data()))
        layer->close();
}

// There is no result to test here, so the dialog closes as soon as the controller has finished,
// provided it is still shown.
QCoro::Task<> deleteGroup(QPointer<ModalLayer> layer, QPointer<MyEquipmentsController> controller,
                          QString groupId) {
    co_await controller->deleteGroup(groupId);
    if (MainScreen::isStillShown(layer.data()))
        layer->close();
}

// The ids arrive as a copied list. That matters because closing the dialog gives up the content
// that owns the observable selection, while the export still needs the ids.
QCoro::Task<> exportSelection(QPointer<ModalLayer> layer,
                              QPointer<MyEquipmentsController> controller, QString groupId,
                              QStringList selectedIds) {
    if (selectedIds.isEmpty()) {
        MainScreen::showCompactSnackbar(QStringLiteral("Atenção"),
                                        QStringLiteral("Selecione pelo menos um dispositivo."),
                                        true);
        co_return;
    }
    // Closes before the export starts, unlike the other actions, which wait for the controller
    // first. No await comes before this point, so the layer is not tested again.
    layer->close();
    co_await controller->exportSpecificGroup(groupId, selectedIds);
}

// Shared by the new group and rename dialogs, which differ in title, starting name, button and
// submit. The submit function gets the layer as well as the text, because the coroutine behind it
// decides whether the dialog may close.
void openGroupNameDialog(QWidget *context, const QString &title, const QString &name,
                         QPushButton *primary,
                         std::function<QCoro::Task<>(QPointer<ModalLayer>, QString)> submit) {
    auto *field = FormInputs::lineEdit(QStringLiteral("Nome do Grupo"), name);
    auto *card = new DialogCard({}, title, FormInputs::labelled(field->accessibleName(), field),
                                groupDialogWidth);
    const QPointer<ModalLayer> layer = ModalDialogs::open(context, card, primary);
    // The text is read on each click, so a second try after a refused name sends what the field
    // holds by then.
    ExclusiveClick::attach(primary,
                           [layer, field, submit] { return submit(layer, field->text()); });
    field->setFocus();
}

QStringList idsOf(const QList<SavedEquipment> &records) {
    QStringList ids;
    for (const SavedEquipment &record : records)
        ids.append(record.id());
    return ids;
}

// A check box drawn with the icon font: a green ticked box or an empty outline.
void showTick(QCheckBox *box, bool ticked) {
    box->setIcon(MaterialIcon::icon(
        ticked ? QStringLiteral("check_box") : QStringLiteral("check_box_outline_blank"), tickSize,
        ticked ? AppTheme::accentGreen() : AppTheme::current().secondaryText));
}

QCheckBox *selectionBox(const SavedEquipment &record, bool ticked) {
    const AppTheme &theme = AppTheme::current();
    auto *box = new QCheckBox(record.customName());
    box->setAccessibleName(record.customName());
    box->setCursor(Qt::PointingHandCursor);
    box->setIconSize(QSize(tickSize, tickSize));
    // The style's own indicator is shrunk to nothing, leaving the icon set by showTick as the only
    // tick the user sees.
    box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; font-size: 14px; font-weight: bold;"
                                      " spacing: 0; }"
                                      "QCheckBox::indicator { width: 0; height: 0; }")
                           .arg(Labels::css(theme.text)));
    box->setChecked(ticked);
    // The toggled signal is not connected yet at this point, so setChecked alone would leave the
    // box without an icon.
    showTick(box, ticked);
    return box;
}

// The box shows and edits one id in the shared selection. Reading happens while the region builds
// its rows, writing happens in the toggled handler.
QWidget *selectionRow(const SavedEquipment &record, SelectedIds *selectedIds) {
    // The bulk buttons change only the list and know nothing of the boxes. A box picks up such a
    // change when the region builds its rows again and makes this read.
    auto *box = selectionBox(record, selectedIds->items().contains(record.id()));
    const QString id = record.id();
    QObject::connect(box, &QCheckBox::toggled, box, [box, selectedIds, id](bool ticked) {
        showTick(box, ticked);
        // Keeps each id in the selection at most once. From [a, b], unticking a leaves [b], and
        // ticking it again gives [b, a], so the order follows the clicks and not the order of the
        // rows.
        if (!ticked)
            selectedIds->removeIf([&id](const QString &selected) { return selected == id; });
        else if (!selectedIds->peek().contains(id))
            selectedIds->append(id);
    });

    auto *address = Labels::text(record.ip() + QStringLiteral(" · ") + record.porta(), 12,
                                 QFont::Normal, AppTheme::current().secondaryText);
    // Starts from the label's own font so that size and weight stay as they are. The style hint
    // lets Qt choose another fixed-width font where no family of that name is installed.
    QFont mono = address->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    address->setFont(mono);
    address->setContentsMargins(checkBoxTextIndent, 0, 0, 0);

    auto *row = new QWidget;
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(2);
    layout->addWidget(box);
    layout->addWidget(address);
    return row;
}

QWidget *selectionList(const QList<SavedEquipment> &records, SelectedIds *selectedIds) {
    // The builder can run again long after this function has returned, so the records are captured
    // by value. The selection is captured as a pointer, because each run must see its current
    // state.
    auto *region = new state::ReactiveRegion([records, selectedIds] {
        auto *list = new QWidget;
        auto *layout = new QVBoxLayout(list);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const SavedEquipment &record : records)
            layout->addWidget(selectionRow(record, selectedIds));
        // Takes up the spare height, so a short list stays at the top instead of spreading its
        // rows apart.
        layout->addStretch(1);
        return list;
    });
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(region);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which switches auto fill on for the widget it receives.
    region->setAutoFillBackground(false);
    return scroll;
}

QWidget *exportContent(const QList<SavedEquipment> &records, SelectedIds *selectedIds) {
    const AppTheme &theme = AppTheme::current();
    auto *hint =
        Labels::text(QStringLiteral("Selecione os dispositivos que deseja incluir no arquivo:"), 12,
                     QFont::Normal, theme.secondaryText);
    hint->setWordWrap(true);

    auto *selectAll = Buttons::flat(QStringLiteral("Selecionar Todos"), AppTheme::accentGreen());
    auto *selectNone = Buttons::flat(QStringLiteral("Desmarcar Todos"), AppTheme::accentRed());
    // assign replaces the whole selection, so selecting all after a few single ticks adds no
    // duplicates and brings back the order of the records.
    const QStringList allIds = idsOf(records);
    QObject::connect(selectAll, &QPushButton::clicked, selectAll,
                     [selectedIds, allIds] { selectedIds->assign(allIds); });
    // Leaves an empty selection, which exportSelection answers with a message instead of a file.
    QObject::connect(selectNone, &QPushButton::clicked, selectNone,
                     [selectedIds] { selectedIds->clear(); });
    auto *bulk = new QHBoxLayout;
    bulk->addWidget(selectAll);
    bulk->addStretch(1);
    bulk->addWidget(selectNone);

    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, theme.divider);
    line->setPalette(palette);

    auto *content = new QWidget;
    // The height is fixed and the list below is the only stretched item, so a long group scrolls
    // inside the list while the hint and the buttons stay in view.
    content->setFixedHeight(exportHeight);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(hint);
    layout->addLayout(bulk);
    layout->addWidget(line);
    layout->addWidget(selectionList(records, selectedIds), 1);
    return content;
}

} // namespace

void MainScreen::_showAddGroupModal(QWidget *context, MyEquipmentsController *controller) {
    const QPointer<MyEquipmentsController> owner = controller;
    // Starts with an empty name, while renaming passes the present one for the user to edit.
    openGroupNameDialog(context, QStringLiteral("Novo Grupo"), {},
                        Buttons::filled(QStringLiteral("Criar")),
                        [owner](QPointer<ModalLayer> layer, QString name) {
                            return createGroup(layer, owner, name);
                        });
}

void MainScreen::_showEditGroupModal(QWidget *context, MyEquipmentsController *controller,
                                     const QString &groupId, const QString &groupName) {
    const QPointer<MyEquipmentsController> owner = controller;
    openGroupNameDialog(context, QStringLiteral("Editar Nome do Grupo"), groupName,
                        Buttons::filled(QStringLiteral("Salvar")),
                        [owner, groupId](QPointer<ModalLayer> layer, QString name) {
                            // The group is addressed by its id; the old name only fills the field
                            // and plays no part in the change.
                            return renameGroup(layer, owner, groupId, name);
                        });
}

void MainScreen::_confirmDeleteGroup(QWidget *context, MyEquipmentsController *controller,
                                     const QString &groupId, const QString &groupName) {
    auto *warning =
        Labels::text(QStringLiteral("Atenção: Ao excluir este grupo, todos os "
                                    "dispositivos adicionados nele também serão removidos!"),
                     14, QFont::Normal, AppTheme::current().text);
    warning->setWordWrap(true);
    const QString title = QStringLiteral("Excluir \"") + groupName + QStringLiteral("\"?");
    // This dialog has no icon, so the title may use the full 350 units, without the 52 taken off
    // elsewhere.
    auto *card = new DialogCard({}, ModalDialogs::elidedTitle(title, groupDialogWidth), warning,
                                groupDialogWidth);
    auto *confirm =
        Buttons::filled(QStringLiteral("Excluir Grupo e Dispositivos"), {}, AppTheme::accentRed());
    const QPointer<ModalLayer> layer = ModalDialogs::open(context, card, confirm);
    const QPointer<MyEquipmentsController> owner = controller;
    // The controller is asked to delete only from this handler, so dismissing the dialog leaves
    // the group as it was. The id is copied because the caller's reference may be gone by the time
    // of the click.
    ExclusiveClick::attach(confirm,
                           [layer, owner, groupId] { return deleteGroup(layer, owner, groupId); });
}

void MainScreen::_showExportGroupModal(QWidget *context, MyEquipmentsController *controller,
                                       const QString &groupId, const QString &groupName) {
    // A snapshot taken when the dialog opens: devices added to the group afterwards do not appear
    // in it.
    QList<SavedEquipment> records;
    for (const SavedEquipment &equipment : controller->equipments.peek())
        if (equipment.groupId() == groupId)
            records.append(equipment);
    // With nothing to choose from, the user gets a message and no dialog is built.
    if (records.isEmpty()) {
        showCompactSnackbar(QStringLiteral("Atenção"),
                            QStringLiteral("Este grupo não possui dispositivos para exportar."),
                            true);
        return;
    }

    auto *content = new QWidget;
    // A child of the content widget, so the selection lives as long as the rows and buttons that
    // hold a plain pointer to it.
    auto *selectedIds = new SelectedIds(content);
    // Filled before the rows are built from it, so the dialog opens with the whole group ticked.
    selectedIds->assign(idsOf(records));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(exportContent(records, selectedIds));

    const QString title = QStringLiteral("Exportar Grupo \"") + groupName + QStringLiteral("\"");
    // The icon is present here, so the title gets 400 - 52 = 348 units.
    auto *card = new DialogCard(
        QStringLiteral("download"),
        ModalDialogs::elidedTitle(title, exportWidth - titleWidthBesideIcon), content, exportWidth);
    auto *exportButton = Buttons::filled(QStringLiteral("Exportar Selecionados"));
    const QPointer<ModalLayer> layer = ModalDialogs::open(context, card, exportButton);
    const QPointer<MyEquipmentsController> owner = controller;
    // Takes the ids as they stand at the moment of the click and hands them over by value, before
    // exportSelection closes the dialog.
    ExclusiveClick::attach(exportButton, [layer, owner, groupId, selectedIds] {
        return exportSelection(layer, owner, groupId, selectedIds->peek());
    });
}

} // namespace zelk
