#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace zelk {

// An in-window modal layer: a dimming barrier over the whole window with a dialog card in its
// centre. Modal for the mouse and the keyboard alike: nothing behind it can be reached, Tab and
// Shift+Tab cycle through the card, Enter presses the default button, and a click on the barrier or
// Escape closes it like the dialog's cancel button. Focus goes back to the control that had it
// when the layer opened.
class ModalLayer : public QWidget {
    Q_OBJECT
public:
    // Opens card over the window that holds anchor and returns the layer.
    static ModalLayer *open(QWidget *anchor, QWidget *card);

    // The button that Enter presses when the focus is not on another button.
    void setDefaultButton(QPushButton *button);
    // Puts the focus on the first control of the card that takes it (a text field before a button).
    void focusFirstControl();
    void close();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ModalLayer(QWidget *host, QWidget *card);
    void placeCard();
    // Keyboard handling for every key that reaches a widget of the window while the layer is open.
    bool handleKey(QWidget *target, QKeyEvent *event);
    void moveFocus(bool forward);
    QList<QWidget *> focusableControls() const;
    bool isTopmost() const;
    bool contains(const QWidget *widget) const;

    QPointer<QWidget> m_card;
    QPointer<QPushButton> m_defaultButton;
    QPointer<QWidget> m_opener;
    bool m_closing = false;
};

} // namespace zelk
