#pragma once

#include <QColor>
#include <QWidget>

namespace zelk {

// A flat card with rounded corners and a border drawn inside its edge. Its content looks
// clipped to the corners: an edge layer above the content paints the border and, outside the
// rounded shape, the colour of what lies behind the card.
class RoundedCard : public QWidget {
    Q_OBJECT
public:
    RoundedCard(const QColor &fill, const QColor &border, const QColor &behind, qreal radius,
                QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    class Edge;

    QColor m_fill;
    qreal m_radius;
    Edge *m_edge = nullptr;
};

} // namespace zelk
