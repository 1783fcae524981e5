/*
 * Measures and draws the chip that marks a device as saved, at the right end of a line the caller
 * supplies. paint shortens the text to fit, sizes the chip around it and reports the width used,
 * so the caller can keep its own text clear. The fill comes from the same function that callers
 * can query.
 */
#include "ui/widgets/discovery/saved_chip.h"

#include "ui/kit/fonts.h"

#include "core/models/device_list_model.h"
#include "ui/theme/app_theme.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zelk {

namespace {

constexpr int pixelSize = 11;
constexpr int chipPadding = 6;
constexpr int gap = 6;
constexpr double fillOpacity = 0.15;

QFont chipFont() {
    return fonts::sized(pixelSize, QFont::Bold);
}

} // namespace

QString saved_chip::text(const QString &groupName) {
    return DeviceListModel::savedText(groupName);
}

QColor saved_chip::fill(const QColor &row) {
    return AppTheme::blended(AppTheme::accentGreen(), fillOpacity, row);
}

int saved_chip::paint(QPainter *painter, const AppTheme &theme, const QRect &line,
                      const QString &groupName, const QColor &row) {
    if (groupName.isEmpty())
        return 0;
    const QFont font = chipFont();
    const QFontMetrics metrics(font);
    const int maxWidth = line.width() / 2;
    const QString shown =
        metrics.elidedText(text(groupName), Qt::ElideRight, maxWidth - 2 * chipPadding);
    const int width = std::min(maxWidth, metrics.horizontalAdvance(shown) + 2 * chipPadding);
    const int height = metrics.height() + 2;
    // QRect::right() is the last pixel inside, hence the + 1: on a line covering 0 to 199, a chip
    // 80 wide starts at 120 and ends at 199.
    const QRect chip(line.right() - width + 1, line.center().y() - height / 2, width, height);
    // The painter belongs to the caller, so its pen, brush, font and hints are put back
    // afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill(row));
    painter->drawRoundedRect(chip, height / 2.0, height / 2.0);
    painter->setFont(font);
    painter->setPen(theme.accentText());
    painter->drawText(chip, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter->restore();
    return width + gap;
}

} // namespace zelk
