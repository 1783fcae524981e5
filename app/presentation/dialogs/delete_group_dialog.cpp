/*
 * Asks the user to confirm before a group is deleted together with its devices. The
 * DeleteGroupDialog widget holds just the warning text; open wraps a new one in a card with a
 * title and a confirm button and shows it in a modal layer. A click on confirm runs the
 * deleteGroup coroutine, which waits for the controller and then closes the layer.
 */
#include "presentation/dialogs/delete_group_dialog.h"

#include "app_theme.h"
#include "presentation/controllers/my_equipments_controller.h"
#include "presentation/dialogs/plain_dialog_title.h"
#include "presentation/widgets/kit/buttons.h"
#include "presentation/widgets/kit/dialog_card.h"
#include "presentation/widgets/kit/exclusive_click.h"
#include "presentation/widgets/kit/labels.h"
#include "presentation/widgets/kit/modal_dialogs.h"
#include "presentation/widgets/kit/modal_layer.h"
#include "presentation/widgets/kit/theme_follower.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk {

namespace {

// Used both to elide the title and to size the card, so the two have to stay equal for a long
// group name to fit.
constexpr int deleteGroupDialogWidth = 350;

QCoro::Task<> deleteGroup(QPointer<ModalLayer> layer, QPointer<MyEquipmentsController> controller,
                          QString groupId) {
    // The layer can be closed or destroyed while the deletion is awaited, hence the check through
    // the QPointer afterwards.
    co_await controller->deleteGroup(groupId);
    if (layer && layer->isVisible())
        layer->close();
}

} // namespace

DeleteGroupDialog::DeleteGroupDialog() {
    setObjectName(QStringLiteral("deleteGroupWarning"));
    auto *warning = new QLabel(QStringLiteral("Atenção: Ao excluir este grupo, todos os "
                                              "dispositivos adicionados nele também serão "
                                              "removidos!"));
    warning->setTextFormat(Qt::PlainText);
    warning->setWordWrap(true);
    QFont font = warning->font();
    font.setPixelSize(14);
    warning->setFont(font);
    // The colour is read inside the callback, so each run takes the theme current at that moment.
    followTheme(warning, [warning] {
        warning->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                   .arg(Labels::css(AppTheme::current().text)));
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(warning);
}

void DeleteGroupDialog::open(QWidget *context, MyEquipmentsController *controller,
                             const QString &groupId, const QString &groupName) {
    const QString title = QStringLiteral("Excluir \"") + groupName + QStringLiteral("\"?");
    auto *card = new DialogCard({}, ModalDialogs::elidedTitle(title, deleteGroupDialogWidth),
                                new DeleteGroupDialog, deleteGroupDialogWidth);
    // The title contains the group's name, so markup typed into a name has to appear as plain
    // characters.
    showTitleAsPlainText(card);
    auto *confirm =
        Buttons::filled(QStringLiteral("Excluir Grupo e Dispositivos"), {}, AppTheme::errorFill());
    const QPointer<ModalLayer> layer = ModalDialogs::open(context, card, confirm);
    const QPointer<MyEquipmentsController> owner = controller;
    // The click comes after open has returned, so the lambda holds its own copies of the pointers
    // and the group id.
    ExclusiveClick::attach(confirm,
                           [layer, owner, groupId] { return deleteGroup(layer, owner, groupId); });
    // A destructive confirmation starts on the harmless choice.
    for (auto *button : card->findChildren<QPushButton *>())
        if (button->accessibleName() == QStringLiteral("Cancelar"))
            button->setFocus();
}

} // namespace zelk
