#pragma once

#include <QColor>
#include <QPushButton>

namespace zelk {

// A button drawn as a filled box with rounded corners and a border of any width (the style
// sheet border takes whole units only). Its content is laid out by the caller in its layout.
class OutlineButton : public QPushButton {
    Q_OBJECT
public:
    OutlineButton(const QColor &fill, const QColor &border, qreal borderWidth, qreal radius,
                  QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    qreal m_borderWidth;
    qreal m_radius;
};

} // namespace zelk
