/*
 * Covers the host window with a child widget that holds a card in its centre. Event filters on
 * host and card keep it fitted when either changes, and each way of dismissing it ends in close.
 */
#include "modal_layer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zelk {

namespace {
const QColor barrierColour = QColor::fromRgba(0x8A000000);
}

ModalLayer *ModalLayer::open(QWidget *anchor, QWidget *card) {
    return new ModalLayer(anchor->window(), card);
}

ModalLayer::ModalLayer(QWidget *host, QWidget *card) : QWidget(host), m_card(card) {
    setObjectName(QStringLiteral("modalLayer"));
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    // As a child of the layer, the card is deleted along with it.
    card->setParent(this);
    setGeometry(host->rect());
    host->installEventFilter(this);
    card->installEventFilter(this);
    placeCard();
    show();
    raise();
    card->show();
    setFocus();
}

void ModalLayer::placeCard() {
    if (!m_card)
        return;
    m_card->adjustSize();
    QSize size = m_card->sizeHint().expandedTo(m_card->minimumSizeHint());
    // Leaves at least 24 pixels free on each side where the card's minimum size allows: a 400
    // pixel wide window limits it to 352.
    size = size.boundedTo(this->size() - QSize(48, 48));
    m_card->resize(size);
    m_card->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

void ModalLayer::close() {
    // A slot on closed may call close again; the flag keeps the signal to one emission. Deletion
    // is deferred because the call can come from the layer's own event handlers.
    if (m_closing)
        return;
    m_closing = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

void ModalLayer::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), barrierColour);
}

void ModalLayer::mousePressEvent(QMouseEvent *event) {
    if (!m_card || !m_card->geometry().contains(event->position().toPoint()))
        close();
}

void ModalLayer::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

bool ModalLayer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeCard();
    }
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        placeCard();
    return QWidget::eventFilter(watched, event);
}

} // namespace zelk
