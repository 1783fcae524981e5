#include "ui/kit/material_icon.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

namespace zelk {

namespace {
QString &family() {
    static QString name = QStringLiteral("Material Icons");
    return name;
}
} // namespace

void material_icon::loadFont() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        family() = families.first();
}

QFont material_icon::font(int pixelSize) {
    loadFont();
    QFont result(family());
    result.setPixelSize(pixelSize);
    result.setStyleStrategy(QFont::NoFontMerging);
    return result;
}

QLabel *material_icon::label(const QString &name, int pixelSize, const QColor &color,
                             QWidget *parent) {
    auto *result = new QLabel(parent);
    result->setPixmap(pixmap(name, pixelSize, color));
    result->setFixedSize(pixelSize, pixelSize);
    result->setAttribute(Qt::WA_TranslucentBackground);
    return result;
}

QPixmap material_icon::pixmap(const QString &name, int pixelSize, const QColor &color) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap result(QSize(pixelSize, pixelSize) * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    return result;
}

QIcon material_icon::icon(const QString &name, int pixelSize, const QColor &color) {
    return QIcon(pixmap(name, pixelSize, color));
}

} // namespace zelk
