#pragma once

#include <QWidget>

namespace zelk {

class CurrentTheme;

// A flat card in the theme's card colour with corners rounded by 12 and a one-unit border in
// the divider colour drawn inside its edge. Its content looks clipped to the corners: an edge
// layer above the content paints the border and, outside the rounded shape, the window
// background. Colours are read from the current theme at every paint.
class ClippedCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 12;

    ClippedCard(const CurrentTheme &theme, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    const CurrentTheme &m_theme;
    class Edge;

    Edge *m_edge = nullptr;
};

} // namespace zelk
