#pragma once

#include <QPointer>
#include <QWidget>

namespace zelk {

// An in-window modal layer: a dimming barrier over the whole window with a dialog card in its
// centre. A click on the barrier, or Escape, closes it like the dialog's cancel button.
class ModalLayer : public QWidget {
    Q_OBJECT
public:
    // Opens card over the window that holds anchor and returns the layer.
    static ModalLayer *open(QWidget *anchor, QWidget *card);

    QWidget *card() const { return m_card; }
    void close();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ModalLayer(QWidget *host, QWidget *card);
    void placeCard();

    QPointer<QWidget> m_card;
    bool m_closing = false;
};

} // namespace zelk
