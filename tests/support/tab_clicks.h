#pragma once

#include "ui/widgets/shell/tab_switcher.h"

#include <QAccessible>
#include <QTest>

// Clicks the app bar's tab with the given label, as a user does.
inline void clickTab(QWidget *root, const QString &label) {
    auto *tabs = root->findChild<zelk::TabSwitcher *>();
    QVERIFY(tabs);
    for (int index = 0; index < tabs->count(); ++index)
        if (tabs->tabText(index) == label) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no tab ") + label));
}

// The label of the current tab, as a screen reader reads the app bar's tab list (Qt marks the
// current tab of a tab bar as focused, whether or not the bar has the keyboard focus).
inline QString selectedTab(QWidget *root) {
    auto *tabs = root->findChild<zelk::TabSwitcher *>();
    QAccessibleInterface *list = tabs ? QAccessible::queryAccessibleInterface(tabs) : nullptr;
    for (int i = 0; list && i < list->childCount(); ++i) {
        QAccessibleInterface *tab = list->child(i);
        if (tab->role() == QAccessible::PageTab && tab->state().focused)
            return tab->text(QAccessible::Name);
    }
    return {};
}
