/*
 * Builds the two dialogs opened for a discovered device and stores the device when the user
 * confirms. The info dialog is put together in one go; the add dialog is a coroutine that first
 * waits for a group to exist, then checks that the asking widget is still shown and only then
 * builds its form. Saving is a second coroutine, started by the dialog's button with the values
 * entered. Widgets may be gone after a wait, so the asking widget and the dialog are held through
 * QPointer and checked again.
 */
#include "main_screen.h"

#include "app_theme.h"
#include "buttons.h"
#include "device.h"
#include "dialog_card.h"
#include "labels.h"
#include "modal_layer.h"
#include "my_equipments_controller.h"
#include "product_picture_box.h"
#include "product_picture_loader.h"
#include "registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace zelk {

using state::Registry;

namespace {

constexpr int infoContentWidth = 500;
constexpr int addContentWidth = 400;
constexpr int infoLabelWidth = 110;
constexpr int infoRowSpacing = 7;
constexpr int spaceBelowPicture = 16;
constexpr int spaceBetweenFields = 16;

// Both states take the same room: 1 pixel of border with 10 by 12 of padding, or 2 with 9 by 11,
// give 11 by 13 either way, so the text does not shift on focus.
QString fieldStyle(const AppTheme &theme, const QString &widget) {
    return QStringLiteral("%1 { background: transparent; color: %2; border: 1px solid %3;"
                          " border-radius: 8px; padding: 10px 12px; font-size: 14px; }"
                          "%1:focus { border: 2px solid %4; padding: 9px 11px; }")
        .arg(widget, Labels::css(theme.text), Labels::css(theme.divider),
             Labels::css(AppTheme::accentGreen()));
}

// A field with its label above it.
QWidget *labelledField(const QString &label, QWidget *field, const AppTheme &theme) {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *caption = Labels::text(label, 12, QFont::Medium, theme.secondaryText);
    caption->setBuddy(field);
    layout->addWidget(caption);
    layout->addWidget(field);
    return box;
}

QLineEdit *nameField(const QString &host, const AppTheme &theme) {
    auto *field = new QLineEdit(host);
    field->setAccessibleName(QStringLiteral("Nome"));
    field->setStyleSheet(fieldStyle(theme, QStringLiteral("QLineEdit")));
    return field;
}

QComboBox *groupField(const QList<EquipmentGroup> &groups, const QString &pendingGroupId,
                      const AppTheme &theme) {
    auto *field = new QComboBox;
    field->setAccessibleName(QStringLiteral("Grupo"));
    field->setCursor(Qt::PointingHandCursor);
    // The id travels as item data and is what findData() and the change handler use, so groups
    // with the same name stay distinct.
    for (const EquipmentGroup &group : groups)
        field->addItem(group.name(), group.id());
    // The pending group when the list has it, the first group otherwise.
    field->setCurrentIndex(std::max(0, field->findData(pendingGroupId)));
    // The drop-down list is a separate view, so it gets colours of its own beside those of the
    // closed field.
    field->setStyleSheet(
        fieldStyle(theme, QStringLiteral("QComboBox")) +
        QStringLiteral("QComboBox QAbstractItemView { background: %1; color: %2;"
                       " selection-background-color: %3; selection-color: %2; }")
            .arg(Labels::css(theme.card), Labels::css(theme.text),
                 Labels::css(AppTheme::withOpacity(AppTheme::accentGreen(), 0.15))));
    return field;
}

} // namespace

void MainScreen::_showDeviceInfo(QPointer<QWidget> context, Device device) {
    const AppTheme &theme = AppTheme::current();
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new ProductPictureBox(QUrl(device.imageUrl()), ProductPictureLoader::shared()));
    layout->addSpacing(spaceBelowPicture);
    // A model named Alfa with number 12 gives "Alfa  (nº: 12) ".
    const QString model =
        device.nomeModelo() + QStringLiteral("  (nº: ") + device.modelo() + QStringLiteral(") ");
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("Host"), device.host()},
        {QStringLiteral("Modelo"), model},
        {QStringLiteral("Endereço MAC"), device.mac()},
        {QStringLiteral("Endereço IP"), device.ip()},
        {QStringLiteral("Porta"), device.porta()},
        {QStringLiteral("Zelk OS"), device.zelkOs()},
        {QStringLiteral("Hardware"), device.hardware()},
    };
    for (const auto &[label, value] : lines)
        layout->addWidget(_buildInfoRow(label, value, theme));

    auto *card =
        new DialogCard(QStringLiteral("info_outline"), QStringLiteral("Informações do dispositivo"),
                       content, infoContentWidth);
    auto *close = Buttons::flat(QStringLiteral("Fechar"), AppTheme::accentGreen(), true);
    card->addAction(close);
    // The asking widget may be gone by now; the dialog then opens over the screen itself.
    QWidget *anchor = context ? context.data() : this;
    ModalLayer *dialog = ModalLayer::open(anchor, card);
    connect(close, &QPushButton::clicked, dialog, &ModalLayer::close);
}

QWidget *MainScreen::_buildInfoRow(const QString &label, const QString &value,
                                   const AppTheme &theme) {
    auto *row = new QWidget;
    row->setAccessibleName(label);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, infoRowSpacing, 0, infoRowSpacing);
    layout->setSpacing(0);
    auto *labelText = Labels::text(label, 12, QFont::Medium, theme.secondaryText);
    labelText->setFixedWidth(infoLabelWidth);
    // Top alignment keeps the label beside the first line of a value that wraps.
    layout->addWidget(labelText, 0, Qt::AlignTop);
    auto *valueText = Labels::text(value, 13, QFont::DemiBold, theme.text);
    valueText->setObjectName(QStringLiteral("infoValue"));
    valueText->setWordWrap(true);
    // The values come from the device, so markup in them is shown as plain characters instead of
    // being rendered.
    valueText->setTextFormat(Qt::PlainText);
    layout->addWidget(valueText, 1, Qt::AlignTop);
    return row;
}

// The parameters are taken by value because they must outlive the caller across the co_await.
QCoro::Task<> MainScreen::_showAddDiscoveredModal(QPointer<QWidget> context, Device device) {
    auto &equipments = Registry::global().find<MyEquipmentsController>();
    QString defaultGroupId;
    try {
        defaultGroupId = co_await equipments.ensureGroupForNewEquipment();
    } catch (...) {
        co_return; // storing the new default group failed: no dialog
    }
    // Read after the wait, so a default group stored just now can be among the choices.
    const QList<EquipmentGroup> groups = equipments.groups();
    // The table's list can have gone while the group was stored (a tab switch); then `this`
    // may be gone too.
    if (!isStillShown(context))
        co_return;

    const AppTheme &theme = AppTheme::current();
    // Shared by both handlers below, which run after this coroutine has ended and its locals are
    // gone.
    auto pendingGroupId = std::make_shared<QString>(defaultGroupId);
    auto *name = nameField(device.host(), theme);
    auto *group = groupField(groups, *pendingGroupId, theme);
    // groupField() has already chosen the entry, so only later changes arrive here.
    connect(group, &QComboBox::currentIndexChanged, group, [group, pendingGroupId](int index) {
        *pendingGroupId = group->itemData(index).toString();
    });

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(labelledField(QStringLiteral("Nome"), name, theme));
    layout->addSpacing(spaceBetweenFields);
    layout->addWidget(labelledField(QStringLiteral("Grupo"), group, theme));

    auto *card =
        new DialogCard(QStringLiteral("add_business"),
                       QStringLiteral("Adicionar a Meus Dispositivos"), content, addContentWidth);
    card->showBareIcon();
    auto *cancel = Buttons::flat(QStringLiteral("Cancelar"), theme.primary);
    auto *save = Buttons::filled(QStringLiteral("Salvar"));
    card->addAction(cancel);
    card->addAction(save);

    // No wait lies between the check of context and this line, so the pointer is still set.
    ModalLayer *dialog = ModalLayer::open(context, card);
    connect(cancel, &QPushButton::clicked, dialog, &ModalLayer::close);
    // Name and group are read at the click, so the last input counts. With the dialog as context,
    // the connection ends when the dialog is destroyed.
    connect(save, &QPushButton::clicked, dialog, [this, dialog, device, name, pendingGroupId] {
        _saveDiscovered(dialog, device, name->text(), *pendingGroupId);
    });
    // Comes after open(), when the field is part of the dialog and can take the focus.
    name->setFocus();
}

// Closes the dialog only after the device is stored; after an exception or a refusal the input
// stays for another try. If the dialog was closed during the wait, no success message follows.
QCoro::Task<> MainScreen::_saveDiscovered(QPointer<ModalLayer> dialog, Device device, QString name,
                                          QString groupId) {
    auto &equipments = Registry::global().find<MyEquipmentsController>();
    bool saved = false;
    try {
        saved = co_await equipments.addEquipmentFromDiscovered(device, name.trimmed(), groupId);
    } catch (...) {
        co_return; // storing failed: the dialog stays as it is, without a message
    }
    // A refusal has been reported by the controller; the dialog stays open with the input.
    if (!saved || !isStillShown(dialog.data()))
        co_return;
    dialog->close();
    showCompactSnackbar(QStringLiteral("Adicionado!"),
                        QStringLiteral("Dispositivo salvo em Meus Dispositivos."));
}

} // namespace zelk
