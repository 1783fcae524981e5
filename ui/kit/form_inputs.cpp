/*
 * Builds styled text fields and drop-downs and sets labels above them. Both kinds of input share
 * inputStyle(), which writes the theme's colours into a style sheet. Those colours stay as they
 * were at the call, except in themedLineEdit(), which writes the sheet again through
 * followTheme().
 */
#include "ui/kit/form_inputs.h"

#include "ui/kit/layouts.h"

#include "ui/kit/labels.h"
#include "ui/kit/material_icon.h"
#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int arrowSize = 20;

// type is the selector of both rules. Border plus padding adds up the same with and without focus:
// 1 + 8 = 2 + 7 vertically, 1 + 10 = 2 + 9 horizontally.
QString inputStyle(const AppTheme &theme, const QString &type) {
    return QStringLiteral(
               "%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 8px;"
               " padding: 8px 10px; font-size: 14px; }"
               // Two units wide, so that the focus shows at a glance; the padding keeps the
               // text in place.
               "%1:focus { border: 2px solid %5; padding: 7px 9px; }")
        .arg(type, labels::css(theme.background), labels::css(theme.text),
             labels::css(theme.divider), labels::css(theme.focusRing()));
}

} // namespace

QLineEdit *form_inputs::lineEdit(const CurrentTheme &theme, const QString &label, const QString &text) {
    auto *edit = new QLineEdit(text);
    edit->setAccessibleName(label);
    edit->setStyleSheet(inputStyle(theme.colours(), QStringLiteral("QLineEdit")));
    return edit;
}

QLineEdit *form_inputs::themedLineEdit(const CurrentTheme &theme, const QString &label,
                                        const QString &text) {
    QLineEdit *edit = lineEdit(theme, label, text);
    followTheme(edit, theme, [edit, &theme] {
        edit->setStyleSheet(inputStyle(theme.colours(), QStringLiteral("QLineEdit")));
    });
    return edit;
}

QWidget *form_inputs::comboBoxField(const CurrentTheme &theme, QComboBox *comboBox) {
    comboBox->setStyleSheet(inputStyle(theme.colours(), QStringLiteral("QComboBox")) +
                            QStringLiteral("QComboBox::drop-down { border: none; width: 32px; }"));
    // The styled drop-down has no arrow of its own: an icon lies over its right end.
    auto *arrow = material_icon::label(QStringLiteral("expand_more"), arrowSize,
                                       theme.colours().secondaryText);
    // The arrow shares the combo box's grid cell and lies over it; without this it would take the
    // clicks meant to open the list.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *field = new QWidget;
    auto *layout = layouts::borderless(new QGridLayout(field));
    layout->addWidget(comboBox, 0, 0);
    layout->addWidget(arrow, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    // The right margin moves the icon 8 in from the edge, and the width grows by as much: 28 - 8
    // leaves the icon its 20.
    arrow->setContentsMargins(0, 0, 8, 0);
    arrow->setFixedSize(arrowSize + 8, arrowSize);
    return field;
}

// For a drop-down, input is the wrapper from comboBoxField() and buddy the combo box in it. The
// buddy's accessible name is replaced, even one set by lineEdit(). The returned box has no parent
// until the caller places it.
QWidget *form_inputs::labelled(const CurrentTheme &theme, const QString &label, QWidget *input, QWidget *buddy) {
    if (!buddy)
        buddy = input;
    auto *box = new QWidget;
    auto *layout = layouts::borderless(new QVBoxLayout(box));
    layout->setSpacing(6);
    QLabel *text = labels::text(label, 12, QFont::Medium, theme.colours().secondaryText);
    text->setBuddy(buddy);
    buddy->setAccessibleName(label);
    layout->addWidget(text);
    layout->addWidget(input);
    return box;
}

} // namespace zelk
