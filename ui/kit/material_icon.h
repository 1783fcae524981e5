#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QString>

namespace zelk {

// Icons of the embedded Material Icons font, drawn from their ligature names ("router").
class MaterialIcon {
public:
    static void loadFont();
    static QFont font(int pixelSize);
    static QLabel *label(const QString &name, int pixelSize, const QColor &color,
                         QWidget *parent = nullptr);
    static QPixmap pixmap(const QString &name, int pixelSize, const QColor &color);
    static QIcon icon(const QString &name, int pixelSize, const QColor &color);
};

} // namespace zelk
