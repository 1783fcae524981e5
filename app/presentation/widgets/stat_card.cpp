/*
 * Lays out an icon, a label and a value in a row and paints the rounded card behind them. The
 * value's text label is the only store of the value: value() reads it back, and setValue writes it
 * together with the accessible names. The background and border are taken from the current theme
 * at each paint.
 */
#include "stat_card.h"

#include "app_theme.h"
#include "labels.h"
#include "material_icon.h"
#include "themed_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int iconSize = 20;
constexpr int iconPadding = 6;
constexpr qreal cornerRadius = 10;
} // namespace

StatCard::StatCard(const QString &iconName, const QColor &accent, const QString &label,
                   QWidget *parent)
    : QWidget(parent), m_label(label),
      m_value(new ThemedLabel(QString(), 16, QFont::Bold, &ThemedLabel::textColour)) {
    setObjectName(QStringLiteral("statCard"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);

    auto *iconBox = new QLabel;
    iconBox->setPixmap(MaterialIcon::pixmap(iconName, iconSize, accent));
    // The box is 20 + 2 * 6 = 32 pixels square, with the icon centred in it.
    iconBox->setFixedSize(iconSize + 2 * iconPadding, iconSize + 2 * iconPadding);
    iconBox->setAlignment(Qt::AlignCenter);
    iconBox->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;")
                               .arg(Labels::css(AppTheme::withOpacity(accent, 0.12))));
    layout->addWidget(iconBox);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(new ThemedLabel(label, 11, QFont::Normal, &ThemedLabel::secondaryTextColour));
    m_value->setObjectName(QStringLiteral("statValue"));
    lines->addWidget(m_value);
    layout->addLayout(lines);
    // Going through setValue gives the card its accessible name from the start, for example
    // "Dispositivos Encontrados: 0".
    setValue(QStringLiteral("0"));
}

QString StatCard::value() const {
    return m_value->text();
}

void StatCard::setValue(const QString &value) {
    m_value->setText(value);
    const QString name = m_label + QStringLiteral(": ") + value;
    setAccessibleName(name);
    m_value->setAccessibleName(name);
}

void StatCard::paintEvent(QPaintEvent *) {
    const AppTheme &theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel of inset centres the 1-pixel border on the outermost pixels, so it is not cut
    // off at the edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, theme.card);
    painter.setPen(QPen(theme.divider, 1));
    painter.drawPath(shape);
}

} // namespace zelk
