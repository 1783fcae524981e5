#pragma once

#include "ui/widgets/shell/tab_switcher.h"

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
