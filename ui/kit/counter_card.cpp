/*
 * Paints a fixed-size counter card and keeps its accessible name in step with its number. The
 * constructor and setValue() both go through describe(), which builds the name from caption and
 * value. sizeHint() and paintEvent() share the layout constants and the two font helpers, so the
 * measured width leaves room for what is painted.
 */
#include "ui/kit/counter_card.h"

#include "ui/kit/fonts.h"

#include "ui/kit/material_icon.h"
#include "ui/kit/rounded_box.h"
#include "ui/theme/current_theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

namespace zelk {

namespace {

constexpr int cornerRadius = 10;
constexpr int paddingX = 16;
constexpr int iconBoxSize = 32;
constexpr int iconSize = 20;
constexpr int gap = 12;
constexpr int captionPixelSize = 11;
constexpr int valuePixelSize = 16;
constexpr int cardHeight = 54;

QFont captionFont() {
    return fonts::sized(captionPixelSize);
}

QFont valueFont() {
    return fonts::sized(valuePixelSize, QFont::Bold);
}

// Null for an object of another class lets Qt go on to other factories.
QAccessibleInterface *accessibleCounter(const QString &, QObject *object) {
    if (auto *card = qobject_cast<CounterCard *>(object))
        return new QAccessibleWidget(card, QAccessible::StaticText);
    return nullptr;
}

} // namespace

CounterCard::CounterCard(const CurrentTheme &theme, const QString &iconName, const QColor &accent, const QString &caption,
                         QWidget *parent)
    : QWidget(parent), m_theme(theme), m_iconName(iconName), m_accent(accent), m_caption(caption) {
    // The function-local static installs the factory once for the process, when the first card is
    // made; the comma expression gives it a value to hold.
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleCounter), true);
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("counterCard"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    describe();
}

void CounterCard::setValue(int value) {
    if (value == m_value)
        return;
    m_value = value;
    describe();
    // With a Fixed policy the width comes from sizeHint(), which depends on the digits: a layout
    // has to ask again when 9 becomes 10.
    updateGeometry();
    update();
}

void CounterCard::describe() {
    const QString text = m_caption + QStringLiteral(": ") + QString::number(m_value);
    setAccessibleName(text);
    // The name is set in either case; the event is built only while accessibility is in use.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Fits the wider of caption and number: at 70 and 10 the width is 16 + 32 + 12 + 70 + 16 = 146.
QSize CounterCard::sizeHint() const {
    const int texts =
        std::max(QFontMetrics(captionFont()).horizontalAdvance(m_caption),
                 QFontMetrics(valueFont()).horizontalAdvance(QString::number(m_value)));
    return {paddingX + iconBoxSize + gap + texts + paddingX, cardHeight};
}

void CounterCard::paintEvent(QPaintEvent *) {
    const AppTheme &theme = m_theme.colours();
    QPainter painter(this);
    rounded_box::paint(painter, rect(), cornerRadius, theme.card, theme.divider);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF iconBox(paddingX, (height() - iconBoxSize) / 2.0, iconBoxSize, iconBoxSize);
    QPainterPath box;
    box.addRoundedRect(iconBox, 6, 6);
    painter.fillPath(box, AppTheme::withOpacity(m_accent, 0.12));
    painter.setFont(material_icon::font(iconSize));
    painter.setPen(m_accent);
    painter.drawText(iconBox, Qt::AlignCenter, m_iconName);

    const QFontMetrics captionMetrics(captionFont());
    const QFontMetrics valueMetrics(valueFont());
    const int left = paddingX + iconBoxSize + gap;
    const int textWidth = width() - left - paddingX;
    // Caption and number are centred as one block: with line heights of 13 and 19, (54 - 13 - 19)
    // / 2 leaves 11 above.
    const int top = (height() - captionMetrics.height() - valueMetrics.height()) / 2;
    painter.setFont(captionFont());
    painter.setPen(theme.secondaryText);
    painter.drawText(QRect(left, top, textWidth, captionMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    painter.setFont(valueFont());
    painter.setPen(theme.text);
    painter.drawText(QRect(left, top + captionMetrics.height(), textWidth, valueMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_value));
}

} // namespace zelk
