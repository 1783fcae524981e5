/*
 * Draws one saved device as a row of fixed height with geometry computed by hand, and reports
 * clicks on the row apart from those on its menu button. The constants below are shared by
 * resizeEvent(), which places the dot and the button, and textRect(), which gives the space left
 * between them for painting and partial updates. New records come in through setEquipment(), which
 * compares them with the stored one first. Presses on the button go to that child widget, so the
 * row's own press and release handling doesn't see them.
 */
#include "equipment_row.h"

#include "app_theme.h"
#include "material_icon.h"
#include "status_dot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace zelk {

namespace {

constexpr int rowHeight = 58;
constexpr int leftPadding = 16;
constexpr int rightPadding = 8;
constexpr int gap = 12;
constexpr int namePixelSize = 14;
constexpr int addressPixelSize = 12;
constexpr int menuIconSize = 20;
constexpr int menuButtonSize = 32;

// One font serves all rows. It is built on the first call and not during static initialisation,
// when no application object exists yet.
const QFont &nameFont() {
    static const QFont font = [] {
        QFont f;
        f.setPixelSize(namePixelSize);
        f.setBold(true);
        return f;
    }();
    return font;
}

const QFont &addressFont() {
    static const QFont font = [] {
        QFont f(QStringLiteral("monospace"));
        f.setStyleHint(QFont::Monospace);
        f.setPixelSize(addressPixelSize);
        return f;
    }();
    return font;
}

// The menu icon is the same for every row of a colour: drawn once.
QIcon menuIcon(const QColor &color) {
    // Only the last colour is kept: requests for colours A, A, B and A draw the icon three times.
    static QColor cachedColor;
    static QIcon cached;
    if (cached.isNull() || cachedColor != color) {
        cached = MaterialIcon::icon(QStringLiteral("more_vert"), menuIconSize, color);
        cachedColor = color;
    }
    return cached;
}

} // namespace

EquipmentRow::EquipmentRow(const SavedEquipment &equipment, const Colors &colors, QWidget *parent)
    : QWidget(parent), m_equipment(equipment), m_colors(colors),
      m_dot(new StatusDot(equipment.isOnline(), this)), m_menuButton(new QToolButton(this)) {
    setObjectName(QStringLiteral("equipmentRow"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(rowHeight);
    setAccessibleName(equipment.customName());
    setAccessibleDescription(addressLine(equipment));

    m_menuButton->setIcon(menuIcon(colors.secondaryText));
    m_menuButton->setIconSize(QSize(menuIconSize, menuIconSize));
    m_menuButton->setFixedSize(menuButtonSize, menuButtonSize);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setToolTip(QStringLiteral("Mais Ações"));
    m_menuButton->setAccessibleName(QStringLiteral("Mais Ações"));
    m_menuButton->setCursor(Qt::PointingHandCursor);
    connect(m_menuButton, &QToolButton::clicked, this,
            [this] { Q_EMIT menuRequested(m_menuButton); });
}

QString EquipmentRow::addressLine(const SavedEquipment &equipment) {
    return equipment.ip() + QStringLiteral(" · Porta ") + equipment.porta();
}

QSize EquipmentRow::sizeHint() const {
    // Comes to 268 pixels plus the width of the dot, with 200 of them meant for the texts.
    return {leftPadding + m_dot->width() + gap + 200 + menuButtonSize + rightPadding, rowHeight};
}

void EquipmentRow::setEquipment(const SavedEquipment &equipment) {
    // Compared before the record is stored, since afterwards both sides would be equal and no text
    // change would be noticed.
    const bool textsChanged = equipment.customName() != m_equipment.customName() ||
                              equipment.ip() != m_equipment.ip() ||
                              equipment.porta() != m_equipment.porta();
    m_dot->setOnline(equipment.isOnline());
    m_equipment = equipment;
    if (textsChanged) {
        setAccessibleName(equipment.customName());
        setAccessibleDescription(addressLine(equipment));
        update(textRect());
    }
}

void EquipmentRow::setSeparatorAbove(bool separator) {
    if (separator == m_separatorAbove)
        return;
    m_separatorAbove = separator;
    update(0, 0, width(), 1);
}

QRect EquipmentRow::textRect() const {
    // With a dot 10 wide and a row 300 wide, the texts run from 38 to 248, so they get 210 pixels.
    // In a row 80 wide the right edge would be 28, and the width is held at 0 instead of going
    // negative.
    const int left = leftPadding + m_dot->width() + gap;
    const int right = width() - rightPadding - menuButtonSize - gap;
    return {left, 0, std::max(0, right - left), height()};
}

void EquipmentRow::resizeEvent(QResizeEvent *) {
    m_dot->move(leftPadding, (height() - m_dot->height()) / 2);
    // At the fixed height of 58, the 32-pixel button gets its top at 13.
    m_menuButton->move(width() - rightPadding - menuButtonSize, (height() - menuButtonSize) / 2);
}

void EquipmentRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The tint goes down first, so the separator and the texts are drawn over it. enterEvent() and
    // leaveEvent() ask for the repaint that shows or removes it.
    if (underMouse())
        painter.fillRect(rect(), AppTheme::withOpacity(AppTheme::accentGreen(), 0.06));
    if (m_separatorAbove)
        painter.fillRect(QRect(0, 0, width(), 1), AppTheme::withOpacity(m_colors.divider, 0.5));

    const QRect texts = textRect();
    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics addressMetrics(addressFont());
    const int linesHeight = nameMetrics.height() + 2 + addressMetrics.height();
    // Both lines and the 2 pixels between them are centred as one block: line heights of 17 and 15
    // make 34, which puts the top at 12.
    const int top = (height() - linesHeight) / 2;

    painter.setFont(nameFont());
    painter.setPen(m_colors.text);
    painter.drawText(
        QRect(texts.left(), top, texts.width(), nameMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(m_equipment.customName(), Qt::ElideRight, texts.width()));
    painter.setFont(addressFont());
    painter.setPen(m_colors.secondaryText);
    painter.drawText(
        QRect(texts.left(), top + nameMetrics.height() + 2, texts.width(), addressMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        addressMetrics.elidedText(addressLine(m_equipment), Qt::ElideRight, texts.width()));
}

void EquipmentRow::enterEvent(QEnterEvent *event) {
    update();
    QWidget::enterEvent(event);
}

void EquipmentRow::leaveEvent(QEvent *event) {
    update();
    QWidget::leaveEvent(event);
}

void EquipmentRow::mousePressEvent(QMouseEvent *event) {
    // Each press sets the flag afresh, so pressing another button while the left one is held
    // cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    // An accepted press doesn't travel on to the parent, and the matching release comes to this
    // row.
    event->accept();
}

void EquipmentRow::mouseReleaseEvent(QMouseEvent *event) {
    // The release arrives here even if the pointer has left the row meanwhile; the position test
    // lets the user drag away to cancel.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the signal, so that no member is touched after the slots of clicked() have
    // run.
    m_pressed = false;
    if (click)
        Q_EMIT clicked();
}

} // namespace zelk
