/*
 * Draws one foldable group and keeps a row widget per device record. The constructor builds header
 * and body once; later calls only change what those widgets show. Rows live in two structures that
 * must agree: m_rows holds the visible order and m_rowById finds a row by record id. Clicks on the
 * header, the options button and the rows leave as signals, and folding happens only when the
 * owner calls setOpen.
 */
#include "group_card.h"

#include "app_theme.h"
#include "equipment_row.h"
#include "material_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int cornerRadius = 12;
constexpr int chevronSize = 24;
constexpr int optionsIconSize = 20;

QLabel *plainLabel(const QString &text, int pixelSize, bool bold, const QColor &color) {
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Plain text keeps a name that contains markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget *line(const QColor &color) {
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain QWidget paints no background by itself; without auto fill the palette colour set
    // below would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}

} // namespace

GroupCard::GroupCard(const QString &groupId, const QString &name, const Colors &colors,
                     QWidget *parent)
    : QWidget(parent), m_groupId(groupId), m_name(name), m_colors(colors) {
    setObjectName(QStringLiteral("groupCard"));
    setAccessibleName(name);
    auto *layout = new QVBoxLayout(this);
    // One pixel on each side leaves the border drawn in paintEvent uncovered by the children.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildBody());
    // Must come after both build calls, since it writes to the count label of the header and the
    // empty text of the body.
    refreshCount();
}

QWidget *GroupCard::buildHeader() {
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("groupHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    // The header is a plain QWidget without a click signal, so eventFilter turns its mouse events
    // into headerClicked. The options button handles its own clicks.
    m_header->installEventFilter(this);

    m_chevron = new QLabel;
    m_chevron->setFixedSize(chevronSize, chevronSize);
    m_chevron->setPixmap(
        MaterialIcon::pixmap(QStringLiteral("expand_more"), chevronSize, m_colors.secondaryText));

    m_nameLabel = plainLabel(m_name, 15, true, m_colors.text);
    // Starts blank; refreshCount fills it in.
    m_countLabel = plainLabel(QString(), 12, false, m_colors.secondaryText);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_nameLabel);
    titles->addWidget(m_countLabel);

    m_optionsButton = new QToolButton;
    m_optionsButton->setIcon(
        MaterialIcon::icon(QStringLiteral("more_horiz"), optionsIconSize, m_colors.secondaryText));
    m_optionsButton->setIconSize(QSize(optionsIconSize, optionsIconSize));
    m_optionsButton->setAutoRaise(true);
    m_optionsButton->setToolTip(QStringLiteral("Opções do Grupo"));
    m_optionsButton->setAccessibleName(QStringLiteral("Opções do Grupo"));
    m_optionsButton->setCursor(Qt::PointingHandCursor);
    connect(m_optionsButton, &QToolButton::clicked, this,
            [this] { Q_EMIT optionsRequested(m_optionsButton); });

    auto *layout = new QHBoxLayout(m_header);
    layout->setContentsMargins(16, 12, 8, 12);
    layout->setSpacing(12);
    layout->addWidget(m_chevron);
    layout->addLayout(titles, 1);
    layout->addWidget(m_optionsButton);
    return m_header;
}

// Everything that folds away sits in this one widget, so setOpen has a single widget to hide. The
// empty text stays above the rows layout and is shown only while there are no rows.
QWidget *GroupCard::buildBody() {
    m_body = new QWidget;
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    layout->addWidget(line(m_colors.divider));

    m_emptyText = plainLabel(QStringLiteral("Nenhum dispositivo neste grupo."), 13, false,
                             m_colors.secondaryText);
    m_emptyText->setContentsMargins(16, 16, 16, 10);
    layout->addWidget(m_emptyText);

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    layout->addLayout(m_rowsLayout);
    return m_body;
}

void GroupCard::setName(const QString &name) {
    if (name == m_name)
        return;
    m_name = name;
    m_nameLabel->setText(name);
    setAccessibleName(name);
}

// A new card counts as open, which matches the chevron and visible body made by the constructor,
// so a first setOpen(true) returns early.
void GroupCard::setOpen(bool open) {
    if (open == m_open)
        return;
    m_open = open;
    m_chevron->setPixmap(
        MaterialIcon::pixmap(open ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"),
                             chevronSize, m_colors.secondaryText));
    m_body->setVisible(open);
}

EquipmentRow *GroupCard::createRow(const SavedEquipment &equipment) {
    auto *row =
        new EquipmentRow(equipment, {m_colors.divider, m_colors.text, m_colors.secondaryText});
    // With the card as context object, the connection ends when either the card or the row is
    // destroyed.
    connect(row, &EquipmentRow::clicked, this, [this, row] { Q_EMIT equipmentClicked(row); });
    connect(row, &EquipmentRow::menuRequested, this,
            [this, row](QWidget *anchor) { Q_EMIT equipmentMenuRequested(row, anchor); });
    return row;
}

// A row may be the sender of the signal that led here (its own "Remover"), so it goes later.
void GroupCard::discardRow(EquipmentRow *row) {
    m_rowsLayout->removeWidget(row);
    // Deletion waits for the event loop, so the row is hidden now to vanish at once.
    row->hide();
    row->deleteLater();
}

// Taking each reused row out of m_rowById leaves there just the rows whose records are gone. With
// rows a and b and new records b and c, b is reused, c is created and a is left over to be
// discarded.
void GroupCard::setEquipments(const QList<SavedEquipment> &equipments) {
    QList<EquipmentRow *> ordered;
    QHash<QString, EquipmentRow *> byId;
    ordered.reserve(equipments.size());
    for (const SavedEquipment &equipment : equipments) {
        EquipmentRow *row = m_rowById.take(equipment.id());
        if (row)
            row->setEquipment(equipment);
        else
            row = createRow(equipment);
        ordered.append(row);
        byId.insert(equipment.id(), row);
    }
    for (EquipmentRow *leftover : std::as_const(m_rowById))
        discardRow(leftover);
    m_rowById = std::move(byId);
    // The count and the empty text are read from m_rows, which placeRows replaces, so refreshCount
    // has to follow it.
    placeRows(ordered);
    refreshCount();
}

void GroupCard::placeRows(const QList<EquipmentRow *> &ordered) {
    // Compares row pointers, so records that changed only in content leave the layout untouched.
    const bool sameOrder = ordered == m_rows;
    m_rows = ordered;
    if (!sameOrder) {
        // Removing first is what allows a new order; for a row that is not in the layout yet, the
        // call does nothing. Discarded rows have left the layout before this.
        for (EquipmentRow *row : ordered)
            m_rowsLayout->removeWidget(row);
        for (EquipmentRow *row : ordered)
            m_rowsLayout->addWidget(row);
    }
    // The line under the header already bounds the first row, so of three rows the second and
    // third get a separator.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setSeparatorAbove(i > 0);
}

// Neither the position nor the count changes here, so the layout and refreshCount are left alone.
bool GroupCard::updateEquipment(const SavedEquipment &equipment) {
    EquipmentRow *row = m_rowById.value(equipment.id());
    if (!row)
        return false;
    row->setEquipment(equipment);
    return true;
}

// Drops the row from both structures before discarding it; an unknown id changes nothing. When the
// first row goes, the next one moves up and must lose its separator.
void GroupCard::removeEquipment(const QString &equipmentId) {
    EquipmentRow *row = m_rowById.take(equipmentId);
    if (!row)
        return;
    m_rows.removeOne(row);
    discardRow(row);
    if (!m_rows.isEmpty())
        m_rows.first()->setSeparatorAbove(false);
    refreshCount();
}

void GroupCard::refreshCount() {
    m_countLabel->setText(QString::number(m_rows.size()) + QStringLiteral(" dispositivo(s)"));
    m_emptyText->setVisible(m_rows.isEmpty());
}

void GroupCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A one pixel pen is centred on its path, so moving in by half a pixel puts the border exactly
    // on the outermost pixels instead of cutting off half of it.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, m_colors.card);
    painter.setPen(QPen(m_colors.divider, 1));
    painter.drawPath(shape);
}

bool GroupCard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_header && event->type() == QEvent::MouseButtonPress)
        return true; // the header takes the press, so the release comes back to it
    // A release outside the header, or of another button, emits nothing, so dragging away cancels
    // the click.
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            m_header->rect().contains(mouse->position().toPoint()))
            Q_EMIT headerClicked();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zelk
