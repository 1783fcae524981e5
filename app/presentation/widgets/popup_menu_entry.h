#pragma once

#include <QWidget>

class QAction;

namespace zelk {

// One entry of a PopupMenu: an icon and a text on a fixed height, tinted while hovered or
// focused. A click, Enter or Space triggers its action.
class PopupMenuEntry : public QWidget {
    Q_OBJECT
public:
    PopupMenuEntry(QAction *action, QWidget *content, int height, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose();

    QAction *m_action;
    bool m_hovered = false;
};

} // namespace zelk
