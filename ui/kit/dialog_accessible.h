#pragma once

#include <QAccessibleWidget>

namespace zelk {

// What a screen reader sees of a dialog card: a modal dialog named by its title.
class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(QWidget *card);

    QAccessible::State state() const override;
};

} // namespace zelk
