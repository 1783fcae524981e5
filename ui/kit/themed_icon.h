#pragma once

#include "ui/kit/themed_label.h"

#include <QPixmap>
#include <QWidget>

namespace zelk {

class CurrentTheme;

// A Material icon whose colour is a role of the current theme, drawn at every paint in the
// colour of the theme in force (see ThemedLabel).
class ThemedIcon : public QWidget {
    Q_OBJECT
public:
    ThemedIcon(const CurrentTheme &theme, const QString &name, int pixelSize, ThemedLabel::ColourRole colour,
               QWidget *parent = nullptr);

    void setColourRole(ThemedLabel::ColourRole colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    QString m_name;
    int m_pixelSize;
    ThemedLabel::ColourRole m_colour;
    QPixmap m_pixmap;
    QColor m_pixmapColour;
};

} // namespace zelk
