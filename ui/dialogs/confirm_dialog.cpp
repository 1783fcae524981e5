/*
 * Builds a card around a question and ties its primary button to an asynchronous operation. The
 * click goes through exclusive_click to runThenClose, which awaits the operation and closes the
 * layer only when it ends without an exception.
 */
#include "ui/dialogs/confirm_dialog.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/fonts.h"

#include "ui/kit/layouts.h"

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
#include <QPointer>
#include <QVBoxLayout>

namespace zelk {

namespace {

// Both parameters are held by value in the coroutine, so the operation and what it captured live
// until it finishes, even if the button is gone by then. The layer is a QPointer because the
// dialog can be closed during the wait.
QCoro::Task<> runThenClose(QPointer<ModalLayer> layer, ConfirmDialog::Operation operation) {
    try {
        co_await operation();
    } catch (...) {
        co_return; // storing failed: the dialog stays open
    }
    if (layer && layer->isVisible())
        layer->close();
}

} // namespace

ConfirmDialog::ConfirmDialog(const CurrentTheme &theme, const QString &question) {
    setObjectName(QStringLiteral("confirmQuestion"));
    auto *text = new QLabel(question);
    // The question can carry names typed by the user; plain text keeps markup in them from being
    // rendered.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    fonts::resize(text, 14);
    followTheme(text, theme, [text, &theme] {
        text->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                .arg(labels::css(theme.colours().text)));
    });
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->addWidget(text);
}

void ConfirmDialog::open(const CurrentTheme &theme, QWidget *context, const QString &title,
                         const QString &question, const QString &confirmText, Operation operation) {
    auto *card = new DialogCard(theme, {}, modal_dialogs::elidedTitle(title, contentWidth),
                                new ConfirmDialog(theme, question), contentWidth);
    showTitleAsPlainText(card);
    auto *confirm = buttons::filled(theme, confirmText);
    // The layer exists only after opening, so the click handler is attached last.
    const QPointer<ModalLayer> layer = modal_dialogs::open(context, card, confirm);
    exclusive_click::attach(confirm, [layer, operation] { return runThenClose(layer, operation); });
}

} // namespace zelk
