#pragma once

#include <QColor>
#include <QPushButton>

namespace zelk {

class CurrentTheme;

// A button drawn as a filled box with rounded corners and a border of any width (the style
// sheet border takes whole units only). Its content is laid out by the caller in its layout.
class OutlineButton : public QPushButton {
    Q_OBJECT
public:
    OutlineButton(const CurrentTheme &theme, const QColor &fill, const QColor &border, qreal borderWidth, qreal radius,
                  QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    QColor m_fill;
    QColor m_border;
    qreal m_borderWidth;
    qreal m_radius;
};

} // namespace zelk
