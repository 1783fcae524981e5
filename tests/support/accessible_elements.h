#pragma once

#include <QAccessible>
#include <QList>
#include <QWidget>

// The shown elements with the given role under root, found by walking the accessible tree as a
// screen reader does, in the order it meets them.
inline QList<QAccessibleInterface *> accessibleElements(QWidget *root, QAccessible::Role role) {
    QList<QAccessibleInterface *> found;
    QList<QAccessibleInterface *> waiting{QAccessible::queryAccessibleInterface(root)};
    while (!waiting.isEmpty()) {
        QAccessibleInterface *element = waiting.takeFirst();
        if (!element || element->state().invisible)
            continue;
        if (element->role() == role)
            found.append(element);
        for (int i = 0; i < element->childCount(); ++i)
            waiting.append(element->child(i));
    }
    return found;
}
