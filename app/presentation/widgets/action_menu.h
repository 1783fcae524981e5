#pragma once

#include <QColor>
#include <QList>
#include <QMenu>

#include <functional>

namespace zelk {

// A pop-up menu of actions, each an icon and a text standing for a fixed value. Destructive
// entries are drawn in the red accent.
class ActionMenu : public QMenu {
    Q_OBJECT
public:
    struct Entry {
        QString iconName;
        QString text;
        QString value;
        bool destructive = false;
    };

    ActionMenu(const QList<Entry> &entries, const QColor &textColor, QWidget *parent = nullptr);

    // Opens a menu under anchor; onChosen gets the value of the entry the user picks.
    static ActionMenu *popUp(QWidget *anchor, const QList<Entry> &entries, const QColor &textColor,
                             std::function<void(QString)> onChosen);

Q_SIGNALS:
    void chosen(const QString &value);

private:
    void addEntry(const Entry &entry, const QColor &textColor);
};

} // namespace zelk
