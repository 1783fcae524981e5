/*
 * Stops a card's title from being read as rich text; a card without a "dialogTitle" label stays
 * unchanged.
 */
#include "ui/dialogs/plain_dialog_title.h"

#include "ui/kit/dialog_card.h"

#include <QLabel>

namespace zelk {

void showTitleAsPlainText(DialogCard *card) {
    if (auto *title = card->findChild<QLabel *>(QStringLiteral("dialogTitle")))
        title->setTextFormat(Qt::PlainText);
}

} // namespace zelk
