#pragma once

#include <QModelIndex>
#include <QVariant>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace zelk {

class MyEquipmentsController;
class StatusDot;

// One saved device in a group card: status dot, name, "ip · Porta porta", what the checks
// found ("online" or "offline desde 14:32", and the connect time, with the last ten in its
// tooltip) and the "Mais Ações" button. A click anywhere else on the row, or Enter, opens the
// device's web page; the Menu key and Shift+F10 open its menu ("Ações de <name>"); Up and Down ask
// the card for the neighbour row. The row is focusable and named with the device's name, address
// and state.
//
// A card may hold hundreds of rows, so a row draws its texts itself and places its two children
// by hand: no labels, no layouts to build and measure.
class EquipmentRow : public QWidget {
    Q_OBJECT
public:
    EquipmentRow(MyEquipmentsController *controller, const QModelIndex &record,
                 QWidget *parent = nullptr);

    const QString &equipmentId() const { return m_id; }
    const QString &deviceName() const { return m_name; }
    bool isOnline() const;
    // What a screen reader says: "<name>, <ip> · Porta <porta>, Online|Offline", then what the
    // checks found.
    QString spokenName() const;
    // Shows the record of that row of the equipment model, repainting only what changed; when
    // the model said which roles changed, only those are read.
    void showRecord(const QModelIndex &record, const QList<int> &changedRoles = {});
    void setSeparatorAbove(bool separator);
    void openMenu();
    void openWebPage();

    static QString addressLine(const QString &ip, const QString &porta);
    const QString &checkText() const { return m_checkText; }
    const QString &connectTimeText() const { return m_connectTimeText; }
    QString connectTimesTip() const;
    // "Novo IP: …" when discovery saw the device answer from another address; made when first
    // needed (a row holds no button it may never show), hidden when there is no such address.
    QPushButton *newAddressButton() const { return m_newAddressButton; }
    void confirmNewAddress();
    QSize sizeHint() const override;

Q_SIGNALS:
    // The card moves the focus to the row above (-1) or below (+1).
    void stepRequested(int step);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect textRect() const;
    QRect checkRect() const;
    bool showCheck(const QModelIndex &record);
    void showDiscovery(const QModelIndex &record);
    void placeNewAddressButton();
    bool showsNewAddress() const;
    void paintCheck(QPainter &painter);
    void announceName();

    MyEquipmentsController *const m_controller;
    StatusDot *const m_dot;
    QToolButton *const m_menuButton;
    QPushButton *m_newAddressButton = nullptr;
    QString m_id;
    QString m_name;
    QString m_ip;
    QString m_porta;
    QString m_webUrl;
    QString m_checkText;
    QString m_connectTimeText;
    // The connect times of the last checks, as the model gives them.
    QVariant m_connectTimes;
    QString m_newIp;
    QString m_newPorta;
    bool m_separatorAbove = false;
    bool m_pressed = false;
};

} // namespace zelk
