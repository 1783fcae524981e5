/*
 * Builds a menu from widget actions, each with its own content, and paints the rounded card behind
 * them itself. The style sheet makes QMenu's own background transparent and adds room above and
 * below the entries. Triggering is left to PopupMenuEntry.
 */
#include "popup_menu.h"

#include "app_theme.h"
#include "labels.h"
#include "popup_menu_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidgetAction>

namespace zelk {

namespace {

constexpr int cornerRadius = 12;
constexpr int entryPaddingX = 16;
constexpr int iconGap = 12;
constexpr int verticalInset = 8;

QPainterPath roundedShape(const QRect &rect) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect), cornerRadius, cornerRadius);
    return shape;
}

} // namespace

PopupMenu::PopupMenu(QWidget *parent) : QMenu(parent) {
    // The menu deletes itself once closed, so it must be created with new and not used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::NoDropShadowWindowHint);
    setStyleSheet(
        QStringLiteral("QMenu { background: transparent; border: none; padding: %1px 0; }")
            .arg(verticalInset));
    setMinimumWidth(200);
}

// The caller connects to the returned action, which belongs to the menu and goes with it.
QAction *PopupMenu::addEntry(const Entry &entry) {
    auto *action = new QWidgetAction(this);
    // Set before the PopupMenuEntry is made, since that takes its accessible name from the
    // action's text.
    action->setText(entry.text);

    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(entryPaddingX, 0, entryPaddingX, 0);
    layout->setSpacing(iconGap);
    auto *icon = new QLabel;
    // The fixed size keeps the texts aligned when an entry has no icon.
    icon->setFixedSize(entry.iconSize, entry.iconSize);
    if (!entry.icon.isNull())
        icon->setPixmap(entry.icon);
    layout->addWidget(icon);
    auto *text = new QLabel(entry.text);
    text->setFont(entry.font);
    text->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Labels::css(entry.colour)));
    layout->addWidget(text, 1);

    action->setDefaultWidget(new PopupMenuEntry(action, content, entry.height));
    addAction(action);
    return action;
}

void PopupMenu::addDivider() {
    auto *action = new QWidgetAction(this);
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, AppTheme::current().divider);
    line->setPalette(palette);
    action->setDefaultWidget(line);
    addAction(action);
}

void PopupMenu::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme &theme = AppTheme::current();
    painter.fillPath(roundedShape(rect()), theme.card);
    painter.setPen(QPen(theme.divider, 1));
    // The outline is one pixel smaller so that its right and bottom edges stay inside the widget:
    // a width of 200 draws to 199.
    painter.drawPath(roundedShape(rect().adjusted(0, 0, -1, -1)));
}

void PopupMenu::resizeEvent(QResizeEvent *event) {
    QMenu::resizeEvent(event);
    // A mask rounds the corners also where the window system draws no transparency.
    setMask(QRegion(roundedShape(rect()).toFillPolygon().toPolygon()));
}

} // namespace zelk
