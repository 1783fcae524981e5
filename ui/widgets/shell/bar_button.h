#pragma once

#include <QColor>
#include <QPushButton>

namespace zelk {

class CurrentTheme;

// A button of the discovery control bar: a box 48 units high with corners rounded by 10,
// its content laid out by the subclass. Enter presses it like Space; the keyboard focus shows
// as a double outline: the focus colour at the edge and a second line inside it.
class BarButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int height = 48;

    BarButton(const CurrentTheme &theme, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    virtual QColor fill() const = 0;
    virtual QColor border() const { return Qt::transparent; }
    virtual qreal borderWidth() const { return 0; }
    // The inner line of the focus outline, which sets it apart from the border and the fill.
    virtual QColor innerFocusLine() const;

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    const CurrentTheme &m_theme;
};

} // namespace zelk
