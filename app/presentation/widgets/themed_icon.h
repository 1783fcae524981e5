#pragma once

#include "themed_label.h"

#include <QLabel>

namespace zelk {

// A Material icon whose colour is a role of the current theme; it is drawn again in place when
// the theme switches or the role changes.
class ThemedIcon : public QLabel {
    Q_OBJECT
public:
    ThemedIcon(const QString &name, int pixelSize, ThemedLabel::ColourRole colour,
               QWidget *parent = nullptr);

    void setColourRole(ThemedLabel::ColourRole colour);

private:
    void draw();

    QString m_name;
    int m_pixelSize;
    ThemedLabel::ColourRole m_colour;
};

} // namespace zelk
