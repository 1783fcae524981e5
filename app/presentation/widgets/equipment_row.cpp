#include "equipment_row.h"

#include "app_theme.h"
#include "material_icon.h"
#include "status_dot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int namePixelSize = 14;
constexpr int addressPixelSize = 12;
constexpr int menuIconSize = 20;

// Rows are many: they are styled through fonts and palettes, not style sheets, which would cost
// a style-sheet polish per widget.
QLabel *plainLabel(int pixelSize, bool bold, bool monospace, const QColor &color) {
    auto *label = new QLabel;
    QFont font = label->font();
    if (monospace) {
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
    }
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

EquipmentRow::EquipmentRow(const SavedEquipment &equipment, const Colors &colors, QWidget *parent)
    : QWidget(parent), m_equipment(equipment), m_colors(colors),
      m_dot(new StatusDot(equipment.isOnline())),
      m_name(plainLabel(namePixelSize, true, false, colors.text)),
      m_address(plainLabel(addressPixelSize, false, true, colors.secondaryText)),
      m_menuButton(new QToolButton) {
    setObjectName(QStringLiteral("equipmentRow"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    m_name->setText(equipment.customName());
    m_address->setText(addressLine(equipment));
    setAccessibleName(equipment.customName());

    m_menuButton->setIcon(
        MaterialIcon::icon(QStringLiteral("more_vert"), menuIconSize, colors.secondaryText));
    m_menuButton->setIconSize(QSize(menuIconSize, menuIconSize));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setToolTip(QStringLiteral("Mais Ações"));
    m_menuButton->setAccessibleName(QStringLiteral("Mais Ações"));
    m_menuButton->setCursor(Qt::PointingHandCursor);
    connect(m_menuButton, &QToolButton::clicked, this,
            [this] { Q_EMIT menuRequested(m_menuButton); });

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_name);
    texts->addWidget(m_address);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 8, 10);
    layout->setSpacing(12);
    layout->addWidget(m_dot);
    layout->addLayout(texts, 1);
    layout->addWidget(m_menuButton);
}

QString EquipmentRow::addressLine(const SavedEquipment &equipment) {
    return equipment.ip() + QStringLiteral(" · Porta ") + equipment.porta();
}

void EquipmentRow::setEquipment(const SavedEquipment &equipment) {
    if (equipment.customName() != m_equipment.customName()) {
        m_name->setText(equipment.customName());
        setAccessibleName(equipment.customName());
    }
    if (equipment.ip() != m_equipment.ip() || equipment.porta() != m_equipment.porta())
        m_address->setText(addressLine(equipment));
    m_dot->setOnline(equipment.isOnline());
    m_equipment = equipment;
}

void EquipmentRow::setSeparatorAbove(bool separator) {
    if (separator == m_separatorAbove)
        return;
    m_separatorAbove = separator;
    update();
}

void EquipmentRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (underMouse())
        painter.fillRect(rect(), AppTheme::withOpacity(AppTheme::accentGreen(), 0.06));
    if (m_separatorAbove)
        painter.fillRect(QRect(0, 0, width(), 1), AppTheme::withOpacity(m_colors.divider, 0.5));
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
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void EquipmentRow::mouseReleaseEvent(QMouseEvent *event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT clicked();
}

} // namespace zelk
