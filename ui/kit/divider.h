#pragma once

#include <QWidget>

namespace zelk {

class CurrentTheme;

// A line of one unit in the theme's divider colour: horizontal (full width) or vertical.
class Divider : public QWidget {
    Q_OBJECT
public:
    Divider(const CurrentTheme &theme, Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
};

} // namespace zelk
