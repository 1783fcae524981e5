/*
 * Adds a cancel and a primary button to a dialog card, in that order from the left, and opens it
 * on a modal layer, which cancel closes.
 */
#include "ui/kit/modal_dialogs.h"

#include "ui/kit/fonts.h"

#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/modal_layer.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QFontMetrics>

namespace zelk {

namespace {
// Same size as the title in DialogCard, which is bold too; if they differed, elidedTitle() would
// cut at the wrong width.
constexpr int titlePixelSize = 18;
}

ModalLayer *modal_dialogs::open(QWidget *context, DialogCard *card, QPushButton *primary) {
    auto *cancel =
        buttons::flat(card->theme(), QStringLiteral("Cancelar"), buttons::Ink::SecondaryText);
    card->addAction(cancel);
    card->addAction(primary);
    ModalLayer *layer = ModalLayer::open(context, card);
    layer->setDefaultButton(primary);
    QObject::connect(cancel, &QPushButton::clicked, layer, &ModalLayer::close);
    return layer;
}

QString modal_dialogs::elidedTitle(const QString &title, int width) {
    return QFontMetrics(fonts::sized(titlePixelSize, QFont::Bold))
        .elidedText(title, Qt::ElideRight, width);
}

} // namespace zelk
