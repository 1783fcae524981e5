#pragma once

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPixmap>

namespace zelk {

// A pop-up menu on the card colour with rounded corners whose entries each have their own
// height, font and colour. Choosing an entry triggers its action and closes the menu.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    struct Entry {
        QString text;
        QPixmap icon; // drawn before the text; a null pixmap leaves the room empty
        int iconSize = 20;
        QFont font;
        QColor colour;
        int height = 48;
    };

    explicit PopupMenu(QWidget *parent = nullptr);

    QAction *addEntry(const Entry &entry);
    void addDivider();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace zelk
