#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QString>

namespace zelk {

// Icons of the embedded Material Icons font, drawn from their ligature names ("router").
namespace material_icon {

void loadFont();
QFont font(int pixelSize);
QLabel *label(const QString &name, int pixelSize, const QColor &color, QWidget *parent = nullptr);
QPixmap pixmap(const QString &name, int pixelSize, const QColor &color);
QIcon icon(const QString &name, int pixelSize, const QColor &color);

} // namespace material_icon

} // namespace zelk
