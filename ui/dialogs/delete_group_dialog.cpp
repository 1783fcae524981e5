/*
 * Shows a warning card for one group and deletes the group when the red button is pressed. The
 * click runs deleteGroup through exclusive_click, which awaits the controller and then closes the
 * layer if it is still on screen. Opening ends by moving the keyboard focus to the cancel button.
 */
#include "ui/dialogs/delete_group_dialog.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/fonts.h"

#include "ui/kit/layouts.h"

#include "core/controllers/my_equipments_controller.h"
#include "ui/dialogs/plain_dialog_title.h"
#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/exclusive_click.h"
#include "ui/kit/labels.h"
#include "ui/kit/modal_dialogs.h"
#include "ui/kit/modal_layer.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_follower.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int deleteGroupDialogWidth = 350;

// The group id is a copy, so it stays valid while the coroutine is suspended. An exception from
// the controller leaves before the close, and the dialog then stays open.
QCoro::Task<> deleteGroup(QPointer<ModalLayer> layer, QPointer<MyEquipmentsController> controller,
                          QString groupId) {
    co_await controller->deleteGroup(groupId);
    // The user can close the dialog while the deletion runs; the QPointer is then null or the
    // layer hidden, and nothing is left to close.
    if (layer && layer->isVisible())
        layer->close();
}

} // namespace

DeleteGroupDialog::DeleteGroupDialog(const CurrentTheme &theme) {
    setObjectName(QStringLiteral("deleteGroupWarning"));
    auto *warning = new QLabel(QStringLiteral("Atenção: Ao excluir este grupo, todos os "
                                              "dispositivos adicionados nele também serão "
                                              "removidos!"));
    warning->setTextFormat(Qt::PlainText);
    warning->setWordWrap(true);
    fonts::resize(warning, 14);
    // The colour is set again on a theme change. The lambda holds the theme by reference, so the
    // theme has to outlive the label.
    followTheme(warning, theme, [warning, &theme] {
        warning->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                   .arg(labels::css(theme.colours().text)));
    });
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->addWidget(warning);
}

void DeleteGroupDialog::open(const CurrentTheme &theme, QWidget *context,
                             MyEquipmentsController *controller, const QString &groupId,
                             const QString &groupName) {
    const QString title = QStringLiteral("Excluir \"") + groupName + QStringLiteral("\"?");
    // The card has no icon, so the title may use the full dialog width before it is shortened.
    auto *card =
        new DialogCard(theme, {}, modal_dialogs::elidedTitle(title, deleteGroupDialogWidth),
                       new DeleteGroupDialog(theme), deleteGroupDialogWidth);
    showTitleAsPlainText(card);
    auto *confirm = buttons::filled(theme, QStringLiteral("Excluir Grupo e Dispositivos"), {},
                                    AppTheme::errorFill());
    const QPointer<ModalLayer> layer = modal_dialogs::open(context, card, confirm);
    const QPointer<MyEquipmentsController> owner = controller;
    exclusive_click::attach(confirm,
                            [layer, owner, groupId] { return deleteGroup(layer, owner, groupId); });
    // A destructive confirmation starts on the harmless choice.
    for (auto *button : card->findChildren<QPushButton *>())
        if (button->accessibleName() == QStringLiteral("Cancelar"))
            button->setFocus();
}

} // namespace zelk
