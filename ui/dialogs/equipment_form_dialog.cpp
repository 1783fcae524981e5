/*
 * Provides one form for two tasks: adding a device by hand and editing a saved one. Both openers
 * put the form in a card, open it as a modal layer and attach a save coroutine to the button
 * through exclusive_click. The click handler reads the fields and passes them on as copies; the
 * coroutine trims them, fills in defaults, awaits the controller and closes the layer. Only the
 * adding path has a group picker and reports a missing address.
 */
#include "ui/dialogs/equipment_form_dialog.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/fonts.h"

#include "ui/kit/layouts.h"

#include "core/controllers/my_equipments_controller.h"
#include "core/notifications/notifier.h"
#include "ui/dialogs/group_picker.h"
#include "ui/dialogs/plain_dialog_title.h"
#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/exclusive_click.h"
#include "ui/kit/form_inputs.h"
#include "ui/kit/labels.h"
#include "ui/kit/modal_dialogs.h"
#include "ui/kit/modal_layer.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_follower.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int formWidth = 380;
// Title room beside the 40-unit icon square and its 12-unit gap.
const QString defaultPort = QStringLiteral("80");
// One text serves the label under the field, the notification and the accessible description, so
// the three always agree.
const QString addressMissing = QStringLiteral("Informe o Endereço IP ou URL");

// Blank input counts as empty: with the fallback "80", "  " gives "80" and " 8080 " gives "8080".
QString trimmedOr(const QString &text, const QString &fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

QLabel *errorLabel(const CurrentTheme &theme) {
    auto *label = new QLabel(addressMissing);
    label->setObjectName(QStringLiteral("fieldError"));
    label->setTextFormat(Qt::PlainText);
    fonts::resize(label, 12);
    followTheme(label, theme, [label, &theme] {
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                 .arg(labels::css(theme.colours().errorText())));
    });
    // Hidden until showAddressMissing reveals it, so a fresh form shows no error.
    label->hide();
    return label;
}

// Wraps the form so that it scrolls vertically when the window is too low for it. The form needs
// its finished layout beforehand, because its size hint is read here.
QScrollArea *scrolling(QWidget *form) {
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(form);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns the background filling of its widget on, so this has to come
    // after it for the card to show through.
    form->setAutoFillBackground(false);
    // The minimum is capped at 120: a form 300 high may shrink to 120 and scroll, while one only
    // 90 high keeps its 90.
    scroll->setMinimumHeight(std::min(form->sizeHint().height(), 120));
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return scroll;
}

// The strings are taken by value because the coroutine outlives the click that started it. The
// notifier is a reference and has to exist until the coroutine ends.
QCoro::Task<> saveManualEquipment(QPointer<ModalLayer> layer, QPointer<EquipmentFormDialog> form,
                                  QPointer<MyEquipmentsController> controller, Notifier &notifier,
                                  QString name, QString address, QString port, QString groupId) {
    address = address.trimmed();
    // Checked after trimming, so an address of blanks is refused too. The dialog stays open with
    // the input, and the field is marked as well as the notification shown.
    if (address.isEmpty()) {
        notifier.show(QStringLiteral("Erro"), addressMissing, true);
        if (form)
            form->showAddressMissing();
        co_return;
    }
    // The address doubles as the name when none is given: address "cam" with empty name and port
    // is stored as "cam" on port 80.
    co_await controller->addManualEquipment(trimmedOr(name, address), groupId, address,
                                            trimmedOr(port, defaultPort));
    if (layer && layer->isVisible())
        layer->close();
}

QCoro::Task<> saveEditedEquipment(QPointer<ModalLayer> layer,
                                  QPointer<MyEquipmentsController> controller, Notifier &notifier,
                                  QString equipmentId, QString name, QString address,
                                  QString port) {
    address = address.trimmed();
    // Nothing is stored without an address, and the dialog stays open.
    if (address.isEmpty())
        co_return;
    // A record removed meanwhile changes nothing; the dialog still closes as saved.
    co_await controller->editEquipment(equipmentId, trimmedOr(name, address), address,
                                       trimmedOr(port, defaultPort));
    // The notification belongs to the closing: if the user has already dismissed the dialog during
    // the wait, the change is stored without a message.
    if (layer && layer->isVisible()) {
        layer->close();
        notifier.show(QStringLiteral("Atualizado"),
                      QStringLiteral("Informações do dispositivo salvas!"), false);
    }
}

} // namespace

// The picker is null when editing, and the form then has no group field. Otherwise it becomes the
// last field and, through the layout, a child of the form.
EquipmentFormDialog::EquipmentFormDialog(const CurrentTheme &theme, const QString &name,
                                         const QString &address, const QString &port,
                                         GroupPicker *picker)
    : m_name(form_inputs::lineEdit(theme, QStringLiteral("Nome do Dispositivo"), name)),
      m_address(form_inputs::lineEdit(theme, QStringLiteral("Endereço IP ou URL"), address)),
      m_addressError(errorLabel(theme)),
      m_port(form_inputs::lineEdit(theme, QStringLiteral("Porta"), port)), m_picker(picker) {
    setObjectName(QStringLiteral("equipmentForm"));
    auto *form = new QWidget;
    auto *fields = layouts::borderless(new QVBoxLayout(form));
    fields->setSpacing(16);
    // The address and its error share a box so that the error sits 4 below its field, while
    // separate fields are 16 apart.
    auto *addressBox = new QWidget;
    auto *addressLayout = layouts::borderless(new QVBoxLayout(addressBox));
    addressLayout->setSpacing(4);
    addressLayout->addWidget(form_inputs::labelled(theme, m_address->accessibleName(), m_address));
    addressLayout->addWidget(m_addressError);
    fields->addWidget(form_inputs::labelled(theme, m_name->accessibleName(), m_name));
    fields->addWidget(addressBox);
    fields->addWidget(form_inputs::labelled(theme, m_port->accessibleName(), m_port));
    if (m_picker)
        fields->addWidget(m_picker);

    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->addWidget(scrolling(form));
}

QString EquipmentFormDialog::name() const {
    return m_name->text();
}

QString EquipmentFormDialog::address() const {
    return m_address->text();
}

QString EquipmentFormDialog::port() const {
    return m_port->text();
}

// The label is shown before the alert is sent, so assistive technology is pointed at a visible
// object. The text also becomes the description of the field, which is announced with the focus.
void EquipmentFormDialog::showAddressMissing() {
    m_addressError->show();
    m_address->setAccessibleDescription(addressMissing);
    m_address->setFocus(Qt::OtherFocusReason);
    if (QAccessible::isActive()) {
        QAccessibleEvent alert(m_addressError, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

QCoro::Task<> EquipmentFormDialog::openManualAdd(const CurrentTheme &theme,
                                                 QPointer<QWidget> context,
                                                 QPointer<MyEquipmentsController> controller,
                                                 Notifier &notifier) {
    QString groupId;
    try {
        groupId = co_await controller->ensureGroupForNewEquipment();
    } catch (...) {
        co_return; // storing the new default group failed: no dialog
    }
    // Storing the group may suspend, and meanwhile the page can be hidden or destroyed, or the
    // controller can go. A group created by then remains, but no dialog opens.
    if (!context || !context->isVisible() || !controller)
        co_return;
    auto *picker =
        new GroupPicker(theme, QStringLiteral("Grupo"), controller->groupModel(), groupId);
    auto *form = new EquipmentFormDialog(theme, {}, {}, defaultPort, picker);
    auto *card =
        new DialogCard(theme, {}, QStringLiteral("Adicionar Dispositivo"), form, formWidth);
    auto *save = buttons::filled(theme, QStringLiteral("Salvar"));
    const QPointer<ModalLayer> layer = modal_dialogs::open(context, card, save);
    const QPointer<EquipmentFormDialog> guardedForm = form;
    // The fields are read at the click, not when the dialog opens. If the picker shows no group,
    // the one ensured before opening is used.
    exclusive_click::attach(save, [layer, guardedForm, controller, &notifier, picker, groupId] {
        return saveManualEquipment(layer, guardedForm, controller, notifier, guardedForm->name(),
                                   guardedForm->address(), guardedForm->port(),
                                   picker->shownGroupId().value_or(groupId));
    });
    form->m_name->setFocus();
}

void EquipmentFormDialog::openEdit(const CurrentTheme &theme, QWidget *context,
                                   MyEquipmentsController *controller, Notifier &notifier,
                                   const QString &equipmentId) {
    // The record is looked up at opening, and an id that is no longer saved opens nothing. The
    // form starts from this copy, and the later save finds the record by its id.
    const std::optional<SavedEquipment> equipment = controller->equipmentWithId(equipmentId);
    if (!equipment)
        return;
    auto *form = new EquipmentFormDialog(theme, equipment->customName(), equipment->ip(),
                                         equipment->port(), nullptr);
    const QString title =
        QStringLiteral("Editar \"") + equipment->customName() + QStringLiteral("\"");
    // This card has an icon, so the room for the title is the form width less what the icon takes;
    // the adding card has none and a short fixed title.
    auto *card = new DialogCard(
        theme, QStringLiteral("edit"),
        modal_dialogs::elidedTitle(title, formWidth - modal_dialogs::titleWidthBesideIcon), form,
        formWidth);
    showTitleAsPlainText(card);
    auto *save = buttons::filled(theme, QStringLiteral("Salvar"));
    const QPointer<ModalLayer> layer = modal_dialogs::open(context, card, save);
    const QPointer<MyEquipmentsController> owner = controller;
    exclusive_click::attach(save, [layer, owner, &notifier, equipmentId, form] {
        return saveEditedEquipment(layer, owner, notifier, equipmentId, form->name(),
                                   form->address(), form->port());
    });
    form->m_name->setFocus();
}

} // namespace zelk
