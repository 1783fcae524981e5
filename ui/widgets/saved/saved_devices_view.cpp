/*
 * Adapts a tree view to a two-level model in which the model, not the view, decides what is open.
 * A click or key ends in a signal; when the model's expanded role changes, dataChanged brings the
 * tree into line through followExpansion. The delegate supplies the areas of a row, which serve
 * the hit tests, the hover marks and the accessible items alike. Accessible items are cached per
 * row and dropped before rows go away, and bursts of device changes are gathered into one repaint
 * by a timer.
 */
#include "ui/widgets/saved/saved_devices_view.h"

#include "core/history/history_store.h"
#include "core/models/equipment_group_list_model.h"
#include "ui/kit/slim_scroll_bar.h"
#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"
#include "ui/widgets/saved/accessible_saved_devices_view.h"
#include "ui/widgets/saved/accessible_saved_row.h"
#include "ui/widgets/saved/saved_row_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace zelk {

namespace {

constexpr int savedListScrollStep = 24;
constexpr std::chrono::milliseconds deviceRepaintInterval{100};

bool isGroup(const QModelIndex &index) {
    return SavedRowDelegate::isGroup(index);
}

bool isExpandedInModel(const QModelIndex &group) {
    return group.data(EquipmentGroupListModel::ExpandedRole).toBool();
}

// The Menu key counts with any modifiers, F10 just with Shift alone: Ctrl+Shift+F10 doesn't match.
bool opensMenu(const QKeyEvent *event) {
    return event->key() == Qt::Key_Menu ||
           (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
}

} // namespace

SavedDevicesView::SavedDevicesView(const CurrentTheme &theme, const history::HistoryStore *history,
                                   QWidget *parent)
    : QTreeView(parent), m_theme(theme), m_delegate(new SavedRowDelegate(theme, this)),
      m_deviceRepaint(new QTimer(this)) {
    // A static local runs its initialiser once, so a second view doesn't install the factory
    // again. installFactory returns nothing, hence the comma expression that yields true.
    static const bool factoryInstalled =
        (QAccessible::installFactory(AccessibleSavedDevicesView::factory), true);
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("savedDevicesView"));
    setAccessibleName(QStringLiteral("Meus Dispositivos"));
    setItemDelegate(m_delegate);
    header()->hide();
    setRootIsDecorated(false);
    setIndentation(0);
    // Folding goes through the controller, which keeps whether each group is open.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events would come just while a button is held, and setPointer could
    // not follow a plain hover.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    slim_scroll_bar::apply(theme, verticalScrollBar());
    verticalScrollBar()->setSingleStep(savedListScrollStep);
    followTheme(this, m_theme, [this] { viewport()->update(); });
    m_deviceRepaint->setSingleShot(true);
    m_deviceRepaint->setInterval(deviceRepaintInterval);
    connect(m_deviceRepaint, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    if (history)
        followStrips(*history);
}

// Results change the strips (the history says so at most once per turn of the event loop), and
// every 15 minutes the strips move on by a slot whether results came or not.
void SavedDevicesView::followStrips(const history::HistoryStore &history) {
    m_delegate->setHistory(&history);
    connect(&history, &history::HistoryStore::stripsChanged, this,
            &SavedDevicesView::repaintChangedDevicesSoon);
    auto *nextSlot = new QTimer(this);
    nextSlot->setSingleShot(true);
    // Waits for the rest of the current slot plus 1 ms, to wake just after the boundary. With
    // slots of 900,000 ms and a clock 899,000 ms into one, the wait is 1,001 ms. Each timeout
    // measures again from the history's clock, so lateness doesn't add up. The history is held by
    // reference and must outlive the timer.
    const auto armNextSlot = [nextSlot, &history] {
        const qint64 slotMs = history::StripCache::slotLength.count();
        nextSlot->start(int(slotMs - history.now() % slotMs) + 1);
    };
    connect(nextSlot, &QTimer::timeout, this, [this, armNextSlot] {
        viewport()->update();
        armNextSlot();
    });
    armNextSlot();
}

QString SavedDevicesView::stripSummary(const QModelIndex &index) const {
    return m_delegate->stripSummary(index);
}

SavedDevicesView::~SavedDevicesView() {
    // The items are registered with QAccessible, which would otherwise keep them after the view
    // they point to is gone.
    forgetAccessibleRows();
}

void SavedDevicesView::setModel(QAbstractItemModel *model) {
    // The cached items are keyed by indexes of the old model, so they go before it is replaced.
    forgetAccessibleRows();
    QTreeView::setModel(model);
    if (model)
        followExpansion(0, model->rowCount() - 1);
}

// Copies the open state from the model to the tree, for groups firstGroup to lastGroup inclusive.
// An empty model gives the range 0 to -1, for which the loop doesn't run. Groups already in line
// are left alone.
void SavedDevicesView::followExpansion(int firstGroup, int lastGroup) {
    for (int row = firstGroup; row <= lastGroup; ++row) {
        const QModelIndex group = model()->index(row, 0);
        if (isExpanded(group) != isExpandedInModel(group))
            setExpanded(group, isExpandedInModel(group));
    }
}

// A result changes a device's texts, never its height: the rows shown are repainted, without the
// search through every row that the tree makes to find a changed one.
void SavedDevicesView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QList<int> &roles) {
    // A valid parent means that devices changed, not groups. The base class is skipped for them,
    // so the repaint has to be asked for here.
    if (topLeft.parent().isValid()) {
        repaintChangedDevicesSoon();
        const QModelIndex current = currentIndex();
        // The current row's name is announced if it lies in the changed range of the same group: a
        // change of rows 2 to 5 covers a current row 4, but not row 4 of another group.
        if (current.parent() == topLeft.parent() && current.row() >= topLeft.row() &&
            current.row() <= bottomRight.row())
            announceCurrentName();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    // An empty role list means that any role may have changed, so the open state is checked then
    // too.
    if (roles.isEmpty() || roles.contains(EquipmentGroupListModel::ExpandedRole))
        followExpansion(topLeft.row(), bottomRight.row());
}

void SavedDevicesView::repaintChangedDevicesSoon() {
    // A timer already running is not restarted, or a steady stream of results would keep putting
    // the repaint off.
    if (!m_deviceRepaint->isActive())
        m_deviceRepaint->start();
}

void SavedDevicesView::rowsInserted(const QModelIndex &parent, int start, int end) {
    QTreeView::rowsInserted(parent, start, end);
    // New groups may arrive already open in the model. Devices have no open state, so rows added
    // under a group need nothing here.
    if (!parent.isValid())
        followExpansion(start, end);
}

void SavedDevicesView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) {
    // Done while the rows still exist. The whole cache goes, not just the removed rows;
    // accessibleRow makes items again on demand.
    forgetAccessibleRows();
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void SavedDevicesView::reset() {
    forgetAccessibleRows();
    QTreeView::reset();
    if (model())
        followExpansion(0, model()->rowCount() - 1);
}

// Asks for the fold without touching the tree, which follows when the model reports the change. A
// group already in the wanted state emits nothing, so Right on an open group does nothing.
void SavedDevicesView::fold(const QModelIndex &group, bool expanded) {
    if (isGroup(group) && isExpandedInModel(group) != expanded)
        Q_EMIT foldRequested(group, expanded);
}

void SavedDevicesView::activate(const QModelIndex &index) {
    if (!index.isValid())
        return;
    if (isGroup(index))
        fold(index, !isExpandedInModel(index));
    else
        Q_EMIT webPageRequested(index);
}

void SavedDevicesView::requestMenu(const QModelIndex &index) {
    if (!index.isValid())
        return;
    // Scrolling comes first because it moves the row: a rectangle taken before it would place the
    // menu at the old position.
    scrollTo(index);
    const QRect button = m_delegate->menuButtonRect(visualRect(index), index);
    const QPoint globalPos = viewport()->mapToGlobal(button.bottomRight());
    if (isGroup(index))
        Q_EMIT groupMenuRequested(index, globalPos);
    else
        Q_EMIT deviceMenuRequested(index, globalPos);
}

bool SavedDevicesView::isMenuButtonHovered(const QModelIndex &index) const {
    return index == m_hovered && menuButtonRect(index).contains(m_pointer);
}

bool SavedDevicesView::isNewAddressHovered(const QModelIndex &index) const {
    return index == m_hovered && newAddressRect(index).contains(m_pointer);
}

QRect SavedDevicesView::activeRect(const QModelIndex &index) const {
    return m_delegate->activeRect(visualRect(index), index);
}

QRect SavedDevicesView::menuButtonRect(const QModelIndex &index) const {
    return m_delegate->menuButtonRect(visualRect(index), index);
}

QRect SavedDevicesView::newAddressRect(const QModelIndex &index) const {
    return m_delegate->newAddressRect(visualRect(index), index);
}

void SavedDevicesView::mousePressEvent(QMouseEvent *event) {
    // A press with another button clears the index, so its release can't act. The index is
    // persistent and stays with its row if rows are added or removed before the release.
    m_pressed =
        event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : QModelIndex();
    QTreeView::mousePressEvent(event);
}

void SavedDevicesView::mouseReleaseEvent(QMouseEvent *event) {
    QTreeView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // The press and the release must be on the same row; dragging to another one cancels the
    // click. m_pressed is cleared before any signal goes out, so one press acts at most once.
    const bool samePress = index.isValid() && index == m_pressed;
    m_pressed = QModelIndex();
    if (event->button() != Qt::LeftButton || !samePress)
        return;
    const QRect row = visualRect(index);
    // The buttons are tested before the rest of the row, so a point inside both a button and the
    // active area counts for the button.
    if (m_delegate->menuButtonRect(row, index).contains(pos))
        requestMenu(index);
    else if (m_delegate->newAddressRect(row, index).contains(pos))
        Q_EMIT newAddressRequested(index);
    else if (m_delegate->activeRect(row, index).contains(pos))
        activate(index);
}

// A double click is two clicks here: the tree's own handling (expanding) is not wanted.
void SavedDevicesView::mouseDoubleClickEvent(QMouseEvent *event) {
    // Qt sends press, release, double click, release. Treating the third as a press lets the
    // second release act as well, so a double click on a group's header asks for two folds.
    mousePressEvent(event);
}

void SavedDevicesView::setPointer(const QPoint &pos) {
    // Kept so that the row left behind is repainted too and loses its hover mark. When the pointer
    // stays in one row, both indexes name it.
    const QModelIndex previous = m_hovered;
    m_pointer = pos;
    const QModelIndex index = indexAt(pos);
    m_hovered = index;
    // The hover marks of the buttons follow the pointer inside the row.
    for (const QModelIndex &row : {previous, index})
        if (row.isValid())
            viewport()->update(visualRect(row));
    const bool active =
        index.isValid() && m_delegate->activeRect(visualRect(index), index).contains(pos);
    viewport()->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SavedDevicesView::mouseMoveEvent(QMouseEvent *event) {
    QTreeView::mouseMoveEvent(event);
    setPointer(event->position().toPoint());
}

void SavedDevicesView::leaveEvent(QEvent *event) {
    QTreeView::leaveEvent(event);
    setPointer(QPoint(-1, -1));
}

void SavedDevicesView::keyPressEvent(QKeyEvent *event) {
    const QModelIndex current = currentIndex();
    const int key = event->key();
    // Enter on the numeric keypad carries KeypadModifier, so it has to count as plain as well.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (opensMenu(event)) {
        requestMenu(current);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
        activate(current);
    } else if (key == Qt::Key_Space && plain && isGroup(current)) {
        activate(current);
    } else if ((key == Qt::Key_Left || key == Qt::Key_Right) && plain && current.isValid()) {
        // Right on a device does nothing but is still accepted, so the tree's own handling doesn't
        // see it. Space on a device does go to the tree.
        if (isGroup(current))
            fold(current, key == Qt::Key_Right);
        else if (key == Qt::Key_Left)
            setCurrentIndex(current.parent());
    } else {
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
}

// The keyboard arrives on a row: the current one, or the first.
void SavedDevicesView::focusInEvent(QFocusEvent *event) {
    QTreeView::focusInEvent(event);
    if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    viewport()->update();
}

void SavedDevicesView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTreeView::currentChanged(current, previous);
    for (const QModelIndex &row : {previous, current})
        if (row.isValid())
            viewport()->update(visualRect(row));
}

// Each group counts one, plus its devices if the tree has it open. Three groups of 4, 2 and 5
// devices with the second folded give 5 + 1 + 6 = 12.
int SavedDevicesView::shownRowCount() const {
    if (!model())
        return 0;
    int count = 0;
    for (int group = 0; group < model()->rowCount(); ++group) {
        const QModelIndex index = model()->index(group, 0);
        count += 1 + (isExpanded(index) ? model()->rowCount(index) : 0);
    }
    return count;
}

// Walks the groups, taking off one for each header and then its shown devices. With open groups of
// 4 and 5 devices around a folded one, position 5 is the folded group and 7 the first device of
// the third. A negative position or one past the end gives an invalid index.
QModelIndex SavedDevicesView::shownRow(int position) const {
    if (!model() || position < 0)
        return {};
    for (int group = 0; group < model()->rowCount(); ++group) {
        const QModelIndex index = model()->index(group, 0);
        if (position == 0)
            return index;
        --position;
        const int devices = isExpanded(index) ? model()->rowCount(index) : 0;
        if (position < devices)
            return model()->index(position, 0, index);
        position -= devices;
    }
    return {};
}

// The inverse of shownRow: in the same list, the first device of the third group is at 5 + 1 + 1 +
// 0 = 7. An index that is invalid, from another model or inside a folded group gives -1.
int SavedDevicesView::shownPosition(const QModelIndex &index) const {
    if (!index.isValid() || index.model() != model())
        return -1;
    const QModelIndex group = isGroup(index) ? index : index.parent();
    if (!isGroup(index) && !isExpanded(group))
        return -1;
    int position = 0;
    for (int row = 0; row < group.row(); ++row) {
        const QModelIndex before = model()->index(row, 0);
        position += 1 + (isExpanded(before) ? model()->rowCount(before) : 0);
    }
    return isGroup(index) ? position : position + 1 + index.row();
}

QAccessibleInterface *SavedDevicesView::accessibleRow(const QModelIndex &index) {
    if (!index.isValid())
        return nullptr;
    // A persistent key follows its row when others are inserted above, so rowsInserted can leave
    // the cache as it is. The cache holds ids, and the items are looked up through QAccessible.
    const QPersistentModelIndex key(index);
    if (const auto it = m_accessibleRows.constFind(key); it != m_accessibleRows.cend())
        return QAccessible::accessibleInterface(*it);
    auto *row = new AccessibleSavedRow(this, index);
    m_accessibleRows.insert(key, QAccessible::registerAccessibleInterface(row));
    return row;
}

void SavedDevicesView::forgetAccessibleRows() {
    // Deletes the registered items themselves, so a pointer got from accessibleRow must not be
    // used after this.
    for (const QAccessible::Id id : std::as_const(m_accessibleRows))
        QAccessible::deleteAccessibleInterface(id);
    m_accessibleRows.clear();
}

void SavedDevicesView::announceCurrentName() {
    // Returns early without a screen reader or focus, which spares the walk through the groups
    // while results stream in.
    if (!QAccessible::isActive() || !hasFocus())
        return;
    const int position = shownPosition(currentIndex());
    if (position < 0)
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    // The child number is the row's shown position, the same numbering shownRow reads. Child -1
    // would mean the view itself, hence the check for a negative position.
    event.setChild(position);
    QAccessible::updateAccessibility(&event);
}

} // namespace zelk
