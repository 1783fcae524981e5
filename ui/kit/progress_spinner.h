/*
 * Declares a fixed-size widget that paints itself from an animation it owns and runs that
 * animation only between its show and hide events.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace zelk {

// An indeterminate circular progress indicator.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    ProgressSpinner(int diameter, qreal strokeWidth, const QColor &color,
                    QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_strokeWidth;
    QColor m_color;
    // A child of the widget and deleted with it.
    QVariantAnimation *const m_rotation;
};

} // namespace zelk
