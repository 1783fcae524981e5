#include "ui/kit/clear_button_on_first_use.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace zelk {

namespace {

// The name goes on the button's action too, which hands its texts to the button again whenever
// it shows or hides.
void nameClearButton(QLineEdit *field, const QString &name) {
    for (QToolButton *button : field->findChildren<QToolButton *>()) {
        button->setAccessibleName(name);
        if (QAction *action = button->defaultAction()) {
            action->setText(name);
            action->setToolTip(name);
        }
    }
}

// The room Qt gives a field's clear button: a small icon in a button 6 pixels wider, and a
// quarter of the icon's size beside it.
int clearButtonRoom(const QLineEdit *field) {
    const int iconSize = field->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, field);
    return iconSize + 6 + iconSize / 4;
}

} // namespace

void ClearButtonOnFirstUse::attach(QLineEdit *field, const QString &name) {
    new ClearButtonOnFirstUse(field, name);
}

ClearButtonOnFirstUse::ClearButtonOnFirstUse(QLineEdit *field, QString name)
    : QObject(field), m_field(field), m_name(std::move(name)), m_textMargins(field->textMargins()) {
    QMargins withRoom = m_textMargins;
    if (field->layoutDirection() == Qt::RightToLeft)
        withRoom.setLeft(withRoom.left() + clearButtonRoom(field));
    else
        withRoom.setRight(withRoom.right() + clearButtonRoom(field));
    field->setTextMargins(withRoom);
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            addButton();
    });
}

bool ClearButtonOnFirstUse::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::FocusIn)
        addButton();
    return false;
}

// Done once: the helper goes with the first use.
void ClearButtonOnFirstUse::addButton() {
    m_field->removeEventFilter(this);
    disconnect(m_field, nullptr, this, nullptr);
    m_field->setTextMargins(m_textMargins);
    m_field->setClearButtonEnabled(true);
    nameClearButton(m_field, m_name);
    deleteLater();
}

} // namespace zelk
