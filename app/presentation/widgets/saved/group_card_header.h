#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace zelk {

// The header of a group card: the fold chevron, the group name, the device count and the
// "Opções do Grupo" button. A click outside the button, Enter or Space fold the card open or
// shut; the Menu key and Shift+F10 open the options. It takes the focus, and a screen reader finds
// it as a button named after the group that is expanded or collapsed.
class GroupCardHeader : public QWidget {
    Q_OBJECT
public:
    explicit GroupCardHeader(QWidget *parent = nullptr);

    QString name() const;
    void setName(const QString &name);
    void setCount(int count);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QToolButton *optionsButton() const { return m_options; }

Q_SIGNALS:
    void toggleRequested();
    void optionsRequested();
    // Down from the header: the card moves the focus to its first row.
    void stepRequested(int step);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showChevron();
    void announceState();

    QLabel *const m_chevron;
    QLabel *const m_name;
    QLabel *const m_count;
    QToolButton *const m_options;
    bool m_expanded = true;
    bool m_pressed = false;
};

} // namespace zelk
