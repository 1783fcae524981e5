/*
 * Builds the clickable head of a group card and turns mouse, keyboard and screen reader input into
 * requests. Input emits toggleRequested, optionsRequested or stepRequested and leaves m_expanded
 * alone; the receiver must call setExpanded, which redraws the chevron and then tells screen
 * readers. The accessible interface, made on demand by a factory, reads name and state straight
 * from the header and keeps no copy of them. Chevron and count are recoloured through followTheme,
 * while the focus ring takes the current theme at each paint.
 */
#include "presentation/widgets/saved/group_card_header.h"

#include "app_theme.h"
#include "presentation/widgets/kit/material_icon.h"
#include "presentation/widgets/kit/menu_glyph_button.h"
#include "presentation/widgets/kit/theme_follower.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int chevronSize = 24;
constexpr int optionsButtonSize = 32;
constexpr qreal focusRingWidth = 2;

QLabel *plainLabel(int pixelSize, bool bold) {
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText); // group names may come from a backup file
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The secondary text colour through the palette (no style sheet to keep per card); the name
// keeps the application palette's text colour.
void showInSecondaryText(QLabel *label) {
    followTheme(label, [label] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, AppTheme::current().secondaryText);
        label->setPalette(palette);
    });
}

// A disclosure button: named after the group, with its expanded or collapsed state.
class AccessibleGroupHeader : public QAccessibleWidget {
public:
    explicit AccessibleGroupHeader(GroupCardHeader *header)
        : QAccessibleWidget(header, QAccessible::Button) {}

    // An accessible name set on the widget wins; without one the group name is used. Other texts,
    // such as the description from setCount, come from the base class.
    QString text(QAccessible::Text t) const override {
        auto *header = static_cast<GroupCardHeader *>(widget());
        if (t == QAccessible::Name && header->accessibleName().isEmpty())
            return header->name();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const bool expanded = static_cast<GroupCardHeader *>(widget())->isExpanded();
        state.expandable = true;
        // expanded and collapsed are set as opposites, so a reader never gets both or neither.
        state.expanded = expanded;
        state.collapsed = !expanded;
        return state;
    }
    QStringList actionNames() const override {
        return {toggleAction(), showMenuAction(), setFocusAction()};
    }
    // A press counts as a toggle, as a click does. Actions not handled here, such as taking the
    // focus, go to the base class.
    void doAction(const QString &actionName) override {
        auto *header = static_cast<GroupCardHeader *>(widget());
        if (actionName == toggleAction() || actionName == pressAction())
            Q_EMIT header->toggleRequested();
        else if (actionName == showMenuAction())
            Q_EMIT header->optionsRequested();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

// Qt also asks for objects of other classes, so the type is checked; null leaves the object to the
// remaining factories.
QAccessibleInterface *accessibleHeader(const QString &, QObject *object) {
    if (auto *header = qobject_cast<GroupCardHeader *>(object))
        return new AccessibleGroupHeader(header);
    return nullptr;
}

// The modifiers must be exactly Shift: Shift+F10 matches, Ctrl+Shift+F10 does not.
bool opensMenu(const QKeyEvent *event) {
    return event->key() == Qt::Key_Menu ||
           (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
}

} // namespace

GroupCardHeader::GroupCardHeader(QWidget *parent)
    : QWidget(parent), m_chevron(new QLabel), m_name(plainLabel(15, true)),
      m_count(plainLabel(12, false)),
      m_options(new MenuGlyphButton(QStringLiteral("more_horiz"), QStringLiteral("Opções do Grupo"),
                                    optionsButtonSize)) {
    // The static initialiser runs for the first header only, so one registration serves them all;
    // the comma expression gives the void call a value to store.
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleHeader), true);
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("groupHeader"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);

    m_chevron->setFixedSize(chevronSize, chevronSize);
    // Draws the first chevron at once, from the default m_expanded = true. A setExpanded(true)
    // that follows can therefore return early without leaving the label blank.
    followTheme(m_chevron, [this] { showChevron(); });
    showInSecondaryText(m_count);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_name);
    titles->addWidget(m_count);

    m_options->setFocusPolicy(Qt::StrongFocus);
    connect(m_options, &QToolButton::clicked, this, &GroupCardHeader::optionsRequested);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 8, 12);
    layout->setSpacing(12);
    layout->addWidget(m_chevron);
    layout->addLayout(titles, 1);
    layout->addWidget(m_options);
}

QString GroupCardHeader::name() const {
    return m_name->text();
}

void GroupCardHeader::setName(const QString &name) {
    if (name == m_name->text())
        return;
    m_name->setText(name);
    setAccessibleName(name);
}

void GroupCardHeader::setCount(int count) {
    const QString text = QString::number(count) + QStringLiteral(" dispositivo(s)");
    m_count->setText(text);
    setAccessibleDescription(text);
}

void GroupCardHeader::setExpanded(bool expanded) {
    if (expanded == m_expanded)
        return;
    // Stored before the calls below: showChevron picks its icon by it, and a screen reader told of
    // the change reads it back through state().
    m_expanded = expanded;
    showChevron();
    announceState();
}

void GroupCardHeader::showChevron() {
    m_chevron->setPixmap(MaterialIcon::pixmap(m_expanded ? QStringLiteral("expand_more")
                                                         : QStringLiteral("chevron_right"),
                                              chevronSize, AppTheme::current().secondaryText));
    // Named after what a press does.
    const QString action = m_expanded ? QStringLiteral("Recolher") : QStringLiteral("Expandir");
    m_chevron->setAccessibleName(action);
    m_chevron->setToolTip(action);
}

void GroupCardHeader::announceState() {
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    // The flags name what changed, not the new values, so both are set whichever way the card
    // folds.
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void GroupCardHeader::paintEvent(QPaintEvent *) {
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::current().focusRing(), focusRingWidth));
    // The pen straddles its path: an inset of 2 / 2 + 2 = 3 puts the line between 2 and 4 pixels
    // from the edge.
    const qreal inset = focusRingWidth / 2 + 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10, 10);
}

void GroupCardHeader::mousePressEvent(QMouseEvent *event) {
    // Pressing another button while the left one is held clears the flag, so the left release that
    // follows does not toggle.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void GroupCardHeader::mouseReleaseEvent(QMouseEvent *event) {
    // Both halves of the click must be on the header: dragging off it before the release cancels
    // the toggle.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT toggleRequested();
}

void GroupCardHeader::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT toggleRequested();
        break;
    case Qt::Key_Down:
        Q_EMIT stepRequested(1);
        break;
    default:
        // The base class ignores the key, which lets the parent have it; the early return keeps
        // accept() below from swallowing it.
        if (!opensMenu(event)) {
            QWidget::keyPressEvent(event);
            return;
        }
        Q_EMIT optionsRequested();
    }
    event->accept();
}

void GroupCardHeader::focusInEvent(QFocusEvent *event) {
    update();
    QWidget::focusInEvent(event);
}

void GroupCardHeader::focusOutEvent(QFocusEvent *event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace zelk
