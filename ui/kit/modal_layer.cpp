/*
 * Shows a card over a window and keeps the keyboard inside it until close() runs. The constructor
 * takes over the card, covers the host and installs filters on the host for resizes, on the card
 * for layout changes and on the application for keys and focus. eventFilter then places the card
 * again, passes keys to handleKey or pulls stray focus back. With several layers open, isTopmost
 * picks the one that acts, and m_closing takes a layer out of play before its deferred deletion.
 */
#include "ui/kit/modal_layer.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace zelk {

namespace {

const QColor barrierColour = QColor::fromRgba(0x8A000000);

bool takesTabFocus(const QWidget *widget) {
    return widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
           !widget->focusProxy();
}

bool isEnter(const QKeyEvent *event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

ModalLayer *ModalLayer::open(QWidget *anchor, QWidget *card) {
    return new ModalLayer(anchor->window(), card);
}

// m_opener is read before anything here moves the focus, so close() can hand it back.
ModalLayer::ModalLayer(QWidget *host, QWidget *card)
    : QWidget(host), m_card(card), m_opener(host->window()->focusWidget()) {
    setObjectName(QStringLiteral("modalLayer"));
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::NoFocus);
    card->setParent(this);
    setGeometry(host->rect());
    host->installEventFilter(this);
    card->installEventFilter(this);
    qApp->installEventFilter(this);
    placeCard();
    show();
    raise();
    // setParent leaves the card hidden, so it needs its own show(); focusFirstControl must come
    // after, since it skips controls that are not visible.
    card->show();
    focusFirstControl();
    QAccessibleEvent opened(card, QAccessible::DialogStart);
    QAccessible::updateAccessibility(&opened);
}

void ModalLayer::setDefaultButton(QPushButton *button) {
    m_defaultButton = button;
}

void ModalLayer::focusFirstControl() {
    const QList<QWidget *> controls = focusableControls();
    for (QWidget *control : controls)
        if (qobject_cast<QLineEdit *>(control)) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    if (!controls.isEmpty())
        controls.first()->setFocus(Qt::TabFocusReason);
    else if (m_card)
        m_card->setFocus(Qt::OtherFocusReason);
}

void ModalLayer::placeCard() {
    if (!m_card)
        return;
    m_card->adjustSize();
    QSize size = m_card->sizeHint().expandedTo(m_card->minimumSizeHint());
    // Keeps at least 24 units free on each side: in an 800 x 600 layer a card wanting 900 x 400
    // becomes 752 x 400 and lands at (24, 100).
    size = size.boundedTo(this->size() - QSize(48, 48));
    m_card->resize(size);
    m_card->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

void ModalLayer::close() {
    if (m_closing)
        return;
    // Set first, so that a second close(), perhaps from an event raised below, returns at once and
    // closed() is emitted once.
    m_closing = true;
    qApp->removeEventFilter(this);
    if (m_card) {
        QAccessibleEvent ended(m_card, QAccessible::DialogEnd);
        QAccessible::updateAccessibility(&ended);
    }
    hide();
    if (m_opener && m_opener->isVisible())
        m_opener->setFocus(Qt::OtherFocusReason);
    // Comes after the focus is restored, so a slot may move it elsewhere; deleteLater is needed
    // because close() can run inside this layer's own event handlers.
    Q_EMIT closed();
    deleteLater();
}

void ModalLayer::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), barrierColour);
}

// Presses that the card's widgets ignore also arrive here, hence the geometry test. The base
// handler is not called, so the press stays accepted and goes no further.
void ModalLayer::mousePressEvent(QMouseEvent *event) {
    if (!m_card || !m_card->geometry().contains(event->position().toPoint()))
        close();
}

bool ModalLayer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeCard();
    }
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        placeCard();
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusIn)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (m_closing || !widget || widget->window() != window() || !isTopmost())
        return false; // pop-ups (drop-down lists) and other windows handle their own keys
    if (event->type() == QEvent::KeyPress)
        return handleKey(widget, static_cast<QKeyEvent *>(event));
    // Queued so that the focus change in progress finishes before the focus is moved again.
    if (!contains(widget))
        QMetaObject::invokeMethod(this, &ModalLayer::focusFirstControl, Qt::QueuedConnection);
    return false;
}

bool ModalLayer::handleKey(QWidget *target, QKeyEvent *event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        moveFocus(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (!contains(target))
        return true; // nothing behind the layer takes keys
    // A focused button comes before m_defaultButton; if the chosen one is disabled or hidden, the
    // key goes on to the target.
    if (isEnter(event) && event->modifiers() == Qt::NoModifier) {
        auto *button = qobject_cast<QPushButton *>(target);
        if (!button)
            button = m_defaultButton;
        if (button && button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

void ModalLayer::moveFocus(bool forward) {
    const QList<QWidget *> controls = focusableControls();
    if (controls.isEmpty())
        return;
    const qsizetype current = controls.indexOf(QApplication::focusWidget());
    // Stepping back adds size - 1 before the modulo, which avoids a negative index: with 3
    // controls, from 0 it gives (0 + 2) % 3 = 2.
    qsizetype next = 0;
    if (current < 0)
        next = forward ? 0 : controls.size() - 1;
    else
        next = (current + (forward ? 1 : controls.size() - 1)) % controls.size();
    controls.at(next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QList<QWidget *> ModalLayer::focusableControls() const {
    QList<QWidget *> controls;
    if (!m_card)
        return controls;
    // The card's focus chain gives the order the user sees.
    QWidget *widget = m_card->nextInFocusChain();
    // The chain is a ring through the whole window, so the walk ends back at the card and takes
    // only its descendants.
    while (widget && widget != m_card && controls.size() < 1000) {
        if (m_card->isAncestorOf(widget) && takesTabFocus(widget) && !controls.contains(widget))
            controls.append(widget);
        widget = widget->nextInFocusChain();
    }
    return controls;
}

bool ModalLayer::isTopmost() const {
    // With a dialog opened from a dialog, only the newest layer handles keys.
    const QList<ModalLayer *> layers = window()->findChildren<ModalLayer *>();
    for (ModalLayer *layer : layers)
        if (layer != this && !layer->m_closing && layer->isVisible() && isAncestorOf(layer))
            return false;
    // raise() in the constructor puts a layer last among its siblings, so a later ModalLayer in
    // this list lies above this one.
    const QObjectList siblings = parentWidget() ? parentWidget()->children() : QObjectList();
    for (qsizetype i = siblings.indexOf(const_cast<ModalLayer *>(this)) + 1; i < siblings.size();
         ++i)
        if (auto *later = qobject_cast<ModalLayer *>(siblings.at(i)))
            if (!later->m_closing && later->isVisible())
                return false;
    return true;
}

bool ModalLayer::contains(const QWidget *widget) const {
    return widget == this || isAncestorOf(widget);
}

} // namespace zelk
