#pragma once

#include <QWidget>

namespace zelk {

// A line of one unit in the theme's divider colour: horizontal (full width) or vertical.
class Divider : public QWidget {
    Q_OBJECT
public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zelk
