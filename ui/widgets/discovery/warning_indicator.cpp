/*
 * Shows a count with its title in a bordered box and hides itself when there is nothing to warn
 * about. setCount is the single place where the message, the accessible name and the visibility
 * change, so they stay in step. The box is painted narrower than the widget, which leaves a
 * transparent gap on both sides.
 */
#include "ui/widgets/discovery/warning_indicator.h"

#include "ui/kit/material_icon.h"
#include "ui/kit/rounded_box.h"
#include "ui/theme/current_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zelk {

namespace {
constexpr int boxHeight = 48;
// Applied twice, in the layout margins and in paintEvent; the two must agree or the contents sit
// off their padding.
constexpr int outerMargin = 6;
constexpr int paddingX = 16;
constexpr int paddingY = 6;
constexpr qreal indicatorRadius = 10;
} // namespace

WarningIndicator::WarningIndicator(const CurrentTheme &theme, const QString &iconName,
                                   const QColor &accent, ThemedLabel::ColourRole titleColour,
                                   const QString &title, const QString &countSuffix,
                                   QWidget *parent)
    : QWidget(parent), m_theme(theme), m_accent(accent), m_title(title), m_countSuffix(countSuffix),
      m_message(new ThemedLabel(m_theme, QString(), 13, QFont::Bold, &ThemedLabel::textColour)) {
    setObjectName(QStringLiteral("warningIndicator"));
    setFixedHeight(boxHeight);
    // The width follows the size hint, which grows with the text of the count, so a layout does
    // not squeeze the message.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    // Horizontally 6 outside the border plus 16 inside it, so the contents start 22 from the
    // widget's edge.
    layout->setContentsMargins(outerMargin + paddingX, paddingY, outerMargin + paddingX, paddingY);
    layout->setSpacing(10);
    layout->addWidget(material_icon::label(iconName, 20, accent));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addStretch(1);
    lines->addWidget(new ThemedLabel(m_theme, title, 10, QFont::Bold, std::move(titleColour)));
    lines->addWidget(m_message);
    lines->addStretch(1);
    layout->addLayout(lines);
    // Starts hidden, with a message and accessible name already set.
    setCount(0);
}

QString WarningIndicator::message() const {
    return m_message->text();
}

void WarningIndicator::setCount(int count) {
    // No space is added between the two, so the suffix must begin with its own: 2 and " MAC(s)
    // zerado(s)" give "2 MAC(s) zerado(s)".
    m_message->setText(QString::number(count) + m_countSuffix);
    setAccessibleName(m_title + QStringLiteral(": ") + m_message->text());
    setVisible(count > 0);
}

void WarningIndicator::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // For a widget 200 wide the box runs from 6 to 194, at full height.
    rounded_box::paint(painter, QRectF(rect()).adjusted(outerMargin, 0, -outerMargin, 0),
                       indicatorRadius, m_theme.colours().card,
                       AppTheme::withOpacity(m_accent, 0.5));
}

} // namespace zelk
