/*
 * Shows one record of the equipment model as a hand-painted row. showRecord() copies the record
 * into members, compares it with what is shown, and asks for a repaint only of the areas that
 * differ; paintEvent() then draws from those members and never reads the model. All geometry hangs
 * on checkRect(): the new address button sits to its left, and textRect() gets what remains.
 * Mouse, keyboard and screen reader all end in the same openWebPage() and openMenu(). An
 * accessible name is put together on request, so a change only has to be announced.
 */
#include "presentation/widgets/saved/equipment_row.h"

#include "app_theme.h"
#include "presentation/controllers/my_equipments_controller.h"
#include "presentation/dialogs/confirm_dialog.h"
#include "presentation/dialogs/equipment_form_dialog.h"
#include "presentation/dialogs/move_equipment_dialog.h"
#include "presentation/models/check_status_text.h"
#include "presentation/models/saved_equipment_list_model.h"
#include "presentation/pages/main_screen.h"
#include "presentation/widgets/kit/buttons.h"
#include "presentation/widgets/kit/menu_glyph_button.h"
#include "presentation/widgets/kit/popup_menu.h"
#include "presentation/widgets/saved/status_dot.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace zelk {

namespace {

constexpr int rowHeight = 58;
constexpr int leftPadding = 16;
constexpr int rightPadding = 8;
constexpr int gap = 12;
constexpr int namePixelSize = 14;
constexpr int addressPixelSize = 12;
constexpr int menuButtonSize = 32;
constexpr int checkColumnWidth = 150;
constexpr int checkPixelSize = 12;
constexpr qreal focusRingWidth = 2;

using Role = SavedEquipmentListModel::Role;

// Built at the first call and then shared by all rows, as are the other two fonts.
const QFont &nameFont() {
    static const QFont font = [] {
        QFont f;
        f.setPixelSize(namePixelSize);
        f.setBold(true);
        return f;
    }();
    return font;
}

const QFont &checkFont() {
    static const QFont font = [] {
        QFont f;
        f.setPixelSize(checkPixelSize);
        return f;
    }();
    return font;
}

// True when the changed roles are all ones that a connection check writes, so showRecord() can
// skip the rest. An empty list means that anything may have changed and gives false. One other
// role is enough for false too: {OnlineRole, NameRole} takes the full path, and so does
// SeenBySearchRole, although showCheck() reads it.
bool isCheckResult(const QList<int> &roles) {
    static const QList<int> checkRoles{Role::OnlineRole, Role::ConnectTimeRole,
                                       Role::ConnectTimesRole, Role::LastAnswerRole,
                                       Role::CheckedRole};
    return !roles.isEmpty() && std::all_of(roles.cbegin(), roles.cend(),
                                           [](int role) { return checkRoles.contains(role); });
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

// A row is a list item that a screen reader can press (open the page) and ask for its menu.
class AccessibleEquipmentRow : public QAccessibleWidget {
public:
    explicit AccessibleEquipmentRow(EquipmentRow *row)
        : QAccessibleWidget(row, QAccessible::ListItem) {}

    // Made when asked: hundreds of rows keep no text for a screen reader that may never come.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<EquipmentRow *>(widget())->spokenName();
        return QAccessibleWidget::text(t);
    }

    // Names only the actions handled here and the focus action, which doAction() leaves to the
    // base class.
    QStringList actionNames() const override {
        return {pressAction(), showMenuAction(), setFocusAction()};
    }
    void doAction(const QString &actionName) override {
        auto *row = static_cast<EquipmentRow *>(widget());
        if (actionName == pressAction())
            row->openWebPage();
        else if (actionName == showMenuAction())
            row->openMenu();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

// Qt offers every object to the installed factories; null for anything but a row lets another
// factory answer.
QAccessibleInterface *accessibleRow(const QString &, QObject *object) {
    if (auto *row = qobject_cast<EquipmentRow *>(object))
        return new AccessibleEquipmentRow(row);
    return nullptr;
}

// Has three outcomes: an invalid value means that nothing is known and gives an empty text, which
// showCheck() leaves out.
QString seenText(const QVariant &seen) {
    if (!seen.isValid())
        return {};
    return seen.toBool() ? QStringLiteral("visto na busca") : QStringLiteral("não visto na busca");
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle once it suspends. The controller may be gone when the user confirms,
// hence the check before its use. The snackbar appears only when the move reports success.
QCoro::Task<> moveToNewAddress(QPointer<MyEquipmentsController> controller, QString id) {
    if (!controller)
        co_return;
    if (co_await controller->moveToDiscoveredAddress(id))
        MainScreen::showCompactSnackbar(QStringLiteral("Atualizado"),
                                        QStringLiteral("Endereço do dispositivo atualizado!"));
}

// Shift must be the only modifier: Ctrl+Shift+F10 does not open the menu.
bool opensMenu(const QKeyEvent *event) {
    return event->key() == Qt::Key_Menu ||
           (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
}

} // namespace

EquipmentRow::EquipmentRow(MyEquipmentsController *controller, const QModelIndex &record,
                           QWidget *parent)
    : QWidget(parent), m_controller(controller),
      m_dot(new StatusDot(record.data(Role::OnlineRole).toBool(), this)),
      m_menuButton(new MenuGlyphButton(QStringLiteral("more_vert"), QStringLiteral("Mais Ações"),
                                       menuButtonSize, this)) {
    // The static initialiser runs once, so the first row installs the factory for all later ones.
    // The comma expression only serves to give the variable a value.
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleRow), true);
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("equipmentRow"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(rowHeight);

    // The row itself opens the menu from the keyboard; one tab stop per row is enough.
    m_menuButton->setFocusPolicy(Qt::NoFocus);
    connect(m_menuButton, &QToolButton::clicked, this, &EquipmentRow::openMenu);
    // Changed roles are not given here, so the whole record is read.
    showRecord(record);
}

bool EquipmentRow::isOnline() const {
    return m_dot->isOnline();
}

QString EquipmentRow::addressLine(const QString &ip, const QString &porta) {
    return ip + QStringLiteral(" · Porta ") + porta;
}

// The 200 is the room reserved for the texts: 16 + dot + 12 + 200 + 32 + 8, which is 268 plus the
// dot's width. The check column is not counted, and the height is fixed anyway.
QSize EquipmentRow::sizeHint() const {
    return {leftPadding + m_dot->width() + gap + 200 + menuButtonSize + rightPadding, rowHeight};
}

void EquipmentRow::showRecord(const QModelIndex &record, const QList<int> &changedRoles) {
    if (isCheckResult(changedRoles)) { // a connection result
        // Compared before setOnline(), since the dot itself holds the state shown so far;
        // afterwards the two would always be equal.
        const bool stateChanged = record.data(Role::OnlineRole).toBool() != m_dot->isOnline();
        m_dot->setOnline(record.data(Role::OnlineRole).toBool());
        // showCheck() must stand first: it stores and repaints the texts, and with the operands
        // swapped a changed state would short-circuit past it.
        if (showCheck(record) || stateChanged)
            announceName();
        return;
    }
    m_id = record.data(Role::IdRole).toString();
    m_webUrl = record.data(Role::WebUrlRole).toString();
    const QString name = record.data(Role::NameRole).toString();
    const QString ip = record.data(Role::IpRole).toString();
    const QString porta = record.data(Role::PortaRole).toString();
    const bool online = record.data(Role::OnlineRole).toBool();
    // Both comparisons need the old values, so they come before the assignments below.
    const bool textsChanged = name != m_name || ip != m_ip || porta != m_porta;
    const bool stateChanged = online != m_dot->isOnline();
    m_name = name;
    m_ip = ip;
    m_porta = porta;
    m_dot->setOnline(online);
    const bool checkChanged = showCheck(record);
    // Comes after m_porta is stored, because the button's text depends on whether the found port
    // differs from the saved one. It also comes before the repaint below, since the button's
    // visibility and width change textRect().
    showDiscovery(record);
    if (textsChanged)
        update(textRect());
    // One announcement covers all the changes, as the spoken name holds the texts, the state and
    // the check result together.
    if (textsChanged || stateChanged || checkChanged)
        announceName();
}

// True when a text changed.
bool EquipmentRow::showCheck(const QModelIndex &record) {
    // Stays empty until a check has run, so "never checked" is kept apart from "checked and did
    // not answer".
    std::optional<bool> lastCheckAnswered;
    if (record.data(Role::CheckedRole).toBool())
        lastCheckAnswered = record.data(Role::OnlineRole).toBool();
    const QVariant lastAnswer = record.data(Role::LastAnswerRole);
    // Reading the local clock costs a time-zone lookup: done only where the text needs the date.
    const bool offlineSince = lastCheckAnswered == false && lastAnswer.isValid();
    const QString checkText = check_status_text::reachability(
        lastCheckAnswered,
        lastAnswer.isValid() ? std::optional(lastAnswer.toDateTime()) : std::nullopt,
        offlineSince ? QDateTime::currentDateTime() : QDateTime());
    const QVariant connectTime = record.data(Role::ConnectTimeRole);
    QStringList details;
    if (connectTime.isValid())
        details << check_status_text::connectTime(connectTime.toDouble());
    if (const QString seen = seenText(record.data(Role::SeenBySearchRole)); !seen.isEmpty())
        details << seen;
    // With both parts present the second line reads "<connect time> · visto na busca"; with one
    // part there is no separator, and with none the line is empty.
    const QString connectTimeText = details.join(QStringLiteral(" · "));
    // Stored before the early return: the times can change while both visible texts stay the same,
    // and the tooltip must still show the latest.
    m_connectTimes = record.data(Role::ConnectTimesRole);
    if (checkText == m_checkText && connectTimeText == m_connectTimeText)
        return false;
    m_checkText = checkText;
    m_connectTimeText = connectTimeText;
    // The dot is a separate widget, but paintCheck() also picks its colour by the online state.
    update(checkRect());
    return true;
}

// Worked out when asked: results arrive far more often than anyone reads the tooltip.
QString EquipmentRow::connectTimesTip() const {
    QList<double> times;
    for (const QVariant &time : m_connectTimes.toList())
        times.append(time.toDouble());
    return check_status_text::connectTimesTooltip(times);
}

QString EquipmentRow::spokenName() const {
    QString spoken = m_name + QStringLiteral(", ") + addressLine(m_ip, m_porta) +
                     QStringLiteral(", ") +
                     (m_dot->isOnline() ? QStringLiteral("Online") : QStringLiteral("Offline"));
    for (const QString &part : {m_checkText, m_connectTimeText})
        if (!part.isEmpty() && part != QStringLiteral("online"))
            spoken += QStringLiteral(", ") + part;
    return spoken;
}

// The event carries no text; a screen reader fetches the new name through the accessible
// interface, which calls spokenName(). Nothing is sent while no accessibility client is active.
void EquipmentRow::announceName() {
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Asks isHidden() and not isVisible(): inside a collapsed group the row is not visible, yet a
// button that was shown still counts and must keep its place in the geometry.
bool EquipmentRow::showsNewAddress() const {
    return m_newAddressButton && !m_newAddressButton->isHidden();
}

void EquipmentRow::showDiscovery(const QModelIndex &record) {
    const QVariant newIp = record.data(Role::NewIpRole);
    const QString ip = newIp.toString();
    const QString porta = record.data(Role::NewPortaRole).toString();
    // For a row that never had a new address, both sides are false and both strings empty, so it
    // returns here and no button is made.
    if (newIp.isValid() == showsNewAddress() && ip == m_newIp && porta == m_newPorta)
        return;
    m_newIp = ip;
    m_newPorta = porta;
    if (!m_newAddressButton) {
        m_newAddressButton = Buttons::flat({}, Buttons::Ink::Accent, true);
        m_newAddressButton->setParent(this);
        m_newAddressButton->setObjectName(QStringLiteral("newAddress"));
        m_newAddressButton->setCursor(Qt::PointingHandCursor);
        m_newAddressButton->setToolTip(
            QStringLiteral("A busca encontrou este dispositivo em outro endereço"));
        connect(m_newAddressButton, &QPushButton::clicked, this, &EquipmentRow::confirmNewAddress);
    }
    QString text = QStringLiteral("Novo IP: ") + ip;
    if (porta != m_porta.trimmed())
        text += QStringLiteral(" · Porta ") + porta;
    m_newAddressButton->setText(text);
    m_newAddressButton->setAccessibleName(text);
    // Must come before the placing, which does nothing for a hidden button.
    m_newAddressButton->setVisible(newIp.isValid());
    placeNewAddressButton();
    // The button moves the right edge of the name and address, so the whole row is repainted and
    // not just the check column.
    update();
}

void EquipmentRow::confirmNewAddress() {
    // The texts go into one arg() call, which fills all places in a single pass; with chained
    // calls a device name holding "%2" would be filled in as well.
    const QString question =
        QStringLiteral("A busca encontrou \"%1\" em %2, porta %3. Salvar este endereço no lugar "
                       "de %4, porta %5?")
            .arg(m_name, m_newIp, m_newPorta, m_ip, m_porta);
    // The callback holds copies of the id and a guarded controller pointer, never the row, since
    // the row may be gone by the time the user confirms.
    ConfirmDialog::open(this, QStringLiteral("Usar o novo endereço?"), question,
                        QStringLiteral("Usar Novo IP"),
                        [controller = QPointer<MyEquipmentsController>(m_controller), id = m_id] {
                            return moveToNewAddress(controller, id);
                        });
}

// Must run again whenever the row's width or the button's text changes, because no layout does it.
// The button ends one gap before the check column and is centred vertically.
void EquipmentRow::placeNewAddressButton() {
    if (!showsNewAddress())
        return;
    const QSize size = m_newAddressButton->sizeHint();
    m_newAddressButton->resize(size);
    m_newAddressButton->move(checkRect().left() - gap - size.width(),
                             (height() - size.height()) / 2);
}

void EquipmentRow::setSeparatorAbove(bool separator) {
    if (separator == m_separatorAbove)
        return;
    m_separatorAbove = separator;
    // Only the top pixel line is touched; the texts do not move when the separator comes or goes.
    update(0, 0, width(), 1);
}

void EquipmentRow::openMenu() {
    auto *menu = new PopupMenu(QStringLiteral("Ações de ") + m_name, m_menuButton);
    // Copied so that the actions keep to the device the menu was opened for, even if the row is
    // given another record meanwhile.
    const QString id = m_id;
    connect(menu->addItem(QStringLiteral("edit"), QStringLiteral("Editar")), &QAction::triggered,
            this, [this, id] { EquipmentFormDialog::openEdit(this, m_controller, id); });
    connect(menu->addItem(QStringLiteral("drive_file_move"), QStringLiteral("Mover para")),
            &QAction::triggered, this,
            [this, id] { MoveEquipmentDialog::open(this, m_controller, id); });
    // Unlike the two entries above, this one has the controller as its context and does not
    // capture the row, because removing the equipment can take this very row away.
    connect(menu->addItem(QStringLiteral("delete"), QStringLiteral("Remover"),
                          PopupMenu::Tone::Destructive),
            &QAction::triggered, m_controller,
            [controller = m_controller, id] { controller->removeEquipment(id); });
    menu->popUpUnder(m_menuButton);
}

void EquipmentRow::openWebPage() {
    MainScreen::_openWebPage(this, m_webUrl, m_ip);
}

// The area for name and address, from one gap after the dot to one gap before the check column, or
// before the new address button when that is shown. In a very narrow row the right side can fall
// left of the left one; the width then becomes 0, not negative.
QRect EquipmentRow::textRect() const {
    const int left = leftPadding + m_dot->width() + gap;
    int right = checkRect().left() - gap;
    if (showsNewAddress())
        right -= m_newAddressButton->width() + gap;
    return {left, 0, std::max(0, right - left), height()};
}

// The column ends one gap before the menu button and takes at most a third of the row. At width
// 600 the right side is 600 - 8 - 32 - 12 = 548 and the column is 150 wide, starting at 398. At
// width 300 the right side is 248 and the column shrinks to 100, starting at 148.
QRect EquipmentRow::checkRect() const {
    const int right = width() - rightPadding - menuButtonSize - gap;
    const int columnWidth = std::min(checkColumnWidth, width() / 3);
    return {right - columnWidth, 0, columnWidth, height()};
}

// Tooltips are handled here because only the check column has one, and its text is made at the
// moment it is asked for.
bool EquipmentRow::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = connectTimesTip();
        // Passing checkRect() makes Qt hide the tooltip once the cursor leaves the column, even if
        // it stays on the row.
        if (checkRect().contains(help->pos()) && !tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this, checkRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void EquipmentRow::paintCheck(QPainter &painter) {
    if (m_checkText.isEmpty())
        return;
    const QRect column = checkRect();
    const QFontMetrics metrics(checkFont());
    const int lines = m_connectTimeText.isEmpty() ? 1 : 2;
    const int top = (height() - lines * metrics.height() - (lines - 1) * 2) / 2;
    painter.setFont(checkFont());
    painter.setPen(m_dot->isOnline() ? AppTheme::accentGreen() : AppTheme::current().secondaryText);
    painter.drawText(QRect(column.left(), top, column.width(), metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     metrics.elidedText(m_checkText, Qt::ElideRight, column.width()));
    if (lines == 2) {
        painter.setPen(AppTheme::current().secondaryText);
        painter.drawText(
            QRect(column.left(), top + metrics.height() + 2, column.width(), metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, m_connectTimeText);
    }
}

void EquipmentRow::resizeEvent(QResizeEvent *) {
    m_dot->move(leftPadding, (height() - m_dot->height()) / 2);
    m_menuButton->move(width() - rightPadding - menuButtonSize, (height() - menuButtonSize) / 2);
    // The button's place follows from checkRect(), which depends on the row's new width.
    placeNewAddressButton();
}

void EquipmentRow::paintEvent(QPaintEvent *) {
    const AppTheme &theme = AppTheme::current();
    QPainter painter(this);
    // Hover and focus are read at paint time and not stored, so the enter, leave and focus
    // handlers have to ask for a repaint.
    if (underMouse())
        painter.fillRect(rect(), AppTheme::withOpacity(AppTheme::accentGreen(), 0.06));
    if (m_separatorAbove)
        painter.fillRect(QRect(0, 0, width(), 1), AppTheme::withOpacity(theme.divider, 0.5));

    const QRect texts = textRect();
    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics addressMetrics(addressFont());
    // Name and address are centred as one block with 2 pixels between them, whichever heights the
    // two fonts have.
    const int linesHeight = nameMetrics.height() + 2 + addressMetrics.height();
    const int top = (height() - linesHeight) / 2;

    painter.setFont(nameFont());
    painter.setPen(theme.text);
    painter.drawText(QRect(texts.left(), top, texts.width(), nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_name, Qt::ElideRight, texts.width()));
    painter.setFont(addressFont());
    painter.setPen(theme.secondaryText);
    painter.drawText(
        QRect(texts.left(), top + nameMetrics.height() + 2, texts.width(), addressMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        addressMetrics.elidedText(addressLine(m_ip, m_porta), Qt::ElideRight, texts.width()));
    paintCheck(painter);

    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.focusRing(), focusRingWidth));
        painter.setBrush(Qt::NoBrush);
        // The stroke is centred on its path: an inset of 2 / 2 + 1 = 2 puts the 2 pixel ring
        // between 1 and 3 pixels from the row's border, so it is not cut off.
        const qreal inset = focusRingWidth / 2 + 1;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 6, 6);
    }
}

void EquipmentRow::enterEvent(QEnterEvent *event) {
    update();
    QWidget::enterEvent(event);
}

void EquipmentRow::leaveEvent(QEvent *event) {
    update();
    QWidget::leaveEvent(event);
}

void EquipmentRow::focusInEvent(QFocusEvent *event) {
    update();
    QWidget::focusInEvent(event);
}

void EquipmentRow::focusOutEvent(QFocusEvent *event) {
    update();
    QWidget::focusOutEvent(event);
}

// Any other button clears the flag, so a right press during a left one cancels the click.
// Accepting the press keeps it from reaching the card.
void EquipmentRow::mousePressEvent(QMouseEvent *event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void EquipmentRow::mouseReleaseEvent(QMouseEvent *event) {
    // A click needs both press and release of the left button on the row; dragging off the row
    // before letting go cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        openWebPage();
}

void EquipmentRow::keyPressEvent(QKeyEvent *event) {
    if (opensMenu(event)) {
        openMenu();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openWebPage();
    } else if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // The row does not know its neighbours, so the card that listens to this signal moves the
        // focus.
        Q_EMIT stepRequested(event->key() == Qt::Key_Up ? -1 : 1);
    } else {
        QWidget::keyPressEvent(event);
        // Returns before accept(), so a key not used here, such as Tab or Escape, stays as the
        // base class left it and can travel on to the parents.
        return;
    }
    event->accept();
}

} // namespace zelk
