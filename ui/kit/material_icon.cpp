#include "ui/kit/material_icon.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QResource>

namespace zelk {

namespace {
QString &family() {
    static QString name = QStringLiteral("Material Icons");
    return name;
}
} // namespace

// The font is stored uncompressed in the library, so it is handed over where it lies instead of
// being copied. The system's fonts are read first: a copy of the same family that the system
// holds (a WOFF2 one, say, which has to be unpacked before use) would otherwise be registered
// after the embedded one and be used in its place.
void material_icon::loadFont() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    QFontDatabase::families();
    const QResource resource(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    const QByteArray data =
        resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                      qsizetype(resource.size()))
            : resource.uncompressedData();
    const int id = QFontDatabase::addApplicationFontFromData(data);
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
