/*
 * Builds a pop-up menu whose rows are real push buttons wrapped in widget actions, so that each
 * can have its own colours. A click closes the menu and then emits the value of the entry, which
 * popUp() forwards to the caller's function.
 */
#include "action_menu.h"

#include "app_theme.h"
#include "labels.h"
#include "material_icon.h"

#include <QPushButton>
#include <QWidgetAction>

namespace zelk {

namespace {
constexpr int iconSize = 18;
}

ActionMenu::ActionMenu(const QList<Entry> &entries, const QColor &textColor, QWidget *parent)
    : QMenu(parent) {
    setObjectName(QStringLiteral("actionMenu"));
    // The menu deletes itself after closing, so the pointer returned by popUp() must not be used
    // once the menu has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    const AppTheme &theme = AppTheme::current();
    setStyleSheet(QStringLiteral("QMenu { background: %1; border: 1px solid %2; "
                                 " padding: 4px; }")
                      .arg(Labels::css(theme.card), Labels::css(theme.divider)));
    for (const Entry &entry : entries)
        addEntry(entry, textColor);
}

// A destructive entry has both icon and label in red; otherwise the icon is green and the label
// takes the given text colour. The hover tint follows the icon colour.
void ActionMenu::addEntry(const Entry &entry, const QColor &textColor) {
    const QColor iconColor = entry.destructive ? AppTheme::accentRed() : AppTheme::accentGreen();
    const QColor labelColor = entry.destructive ? AppTheme::accentRed() : textColor;
    auto *button = new QPushButton(entry.text);
    button->setAccessibleName(entry.text);
    button->setIcon(MaterialIcon::icon(entry.iconName, iconSize, iconColor));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                       "border-radius: 6px; padding: 8px 16px 8px 10px; text-align: left; "
                       "font-size: 13px; }"
                       "QPushButton:hover, QPushButton:focus { background: %2; }")
            .arg(Labels::css(labelColor), Labels::css(AppTheme::withOpacity(iconColor, 0.1))));

    auto *action = new QWidgetAction(this);
    action->setText(entry.text);
    // The action takes ownership of the button, and the menu owns the action.
    action->setDefaultWidget(button);
    addAction(action);

    // Copied because the entry belongs to the caller's list, which may be gone by the time of the
    // click.
    const QString value = entry.value;
    // The click goes to the button and does not trigger the action, so the menu has to be closed
    // by hand. Deletion on close is deferred to the event loop, which leaves this object valid for
    // the signal that follows.
    connect(button, &QPushButton::clicked, this, [this, value] {
        close();
        Q_EMIT chosen(value);
    });
}

ActionMenu *ActionMenu::popUp(QWidget *anchor, const QList<Entry> &entries, const QColor &textColor,
                              std::function<void(QString)> onChosen) {
    auto *menu = new ActionMenu(entries, textColor, anchor);
    // With the anchor as context, the function is not called once the anchor has been destroyed.
    connect(menu, &ActionMenu::chosen, anchor, std::move(onChosen));
    // Right-aligned under the button, which sits at the right end of its row.
    const QPoint belowRightEdge = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    // The menu is not laid out yet, so its size hint stands in for its width. If the anchor's
    // right edge is at x = 900 and the hint is 180, the menu opens at x = 720.
    menu->popup(belowRightEdge - QPoint(menu->sizeHint().width(), 0));
    return menu;
}

} // namespace zelk
