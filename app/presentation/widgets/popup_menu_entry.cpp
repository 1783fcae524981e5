/*
 * Makes a menu row out of any content widget and reacts to mouse and keyboard itself. A left click
 * or a confirming key ends in choose, which closes the menu and then triggers the action.
 */
#include "popup_menu_entry.h"

#include "app_theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace zelk {

PopupMenuEntry::PopupMenuEntry(QAction *action, QWidget *content, int height, QWidget *parent)
    : QWidget(parent), m_action(action) {
    setAccessibleName(action->text());
    setFixedHeight(height);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

void PopupMenuEntry::paintEvent(QPaintEvent *) {
    // Hover and keyboard focus share one highlight; without either, the menu's card shows through.
    if (!m_hovered && !hasFocus())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::withOpacity(AppTheme::current().text, 0.06));
}

void PopupMenuEntry::enterEvent(QEnterEvent *) {
    m_hovered = true;
    update();
}

void PopupMenuEntry::leaveEvent(QEvent *) {
    m_hovered = false;
    update();
}

void PopupMenuEntry::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing outside the entry chooses nothing, so a press can be cancelled by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        choose();
}

void PopupMenuEntry::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose();
        break;
    case Qt::Key_Down:
        // Arrow keys move along the focus chain, which the strong focus policy lets entries join.
        focusNextChild();
        break;
    case Qt::Key_Up:
        focusPreviousChild();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PopupMenuEntry::choose() {
    // Close first: the action may open a dialog that should not sit under the menu.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto *menu = qobject_cast<QMenu *>(ancestor)) {
            // With WA_DeleteOnClose the menu is deleted through deleteLater, so the entry and its
            // action still exist for the trigger below.
            menu->close();
            break;
        }
    m_action->trigger();
}

} // namespace zelk
