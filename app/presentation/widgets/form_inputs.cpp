/*
 * Builds the text field, combo box style and captioned box used by forms. Both input kinds share
 * one style sheet template that takes the Qt class name as its selector. Theme colours are baked
 * into the string on each call, so an input already styled keeps its colours until it is styled
 * again.
 */
#include "form_inputs.h"

#include "app_theme.h"
#include "labels.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zelk {

namespace {

QString inputStyle(const QString &type) {
    const AppTheme &theme = AppTheme::current();
    return QStringLiteral(
               "%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 8px;"
               " padding: 8px 10px; font-size: 14px; }"
               "%1:focus { border-color: %5; }")
        .arg(type, Labels::css(theme.background), Labels::css(theme.text),
             Labels::css(theme.divider), Labels::css(AppTheme::accentGreen()));
}

} // namespace

QLineEdit *FormInputs::lineEdit(const QString &label, const QString &text) {
    auto *edit = new QLineEdit(text);
    // The visible caption is a separate label, so the field carries its own name for screen
    // readers.
    edit->setAccessibleName(label);
    edit->setStyleSheet(inputStyle(QStringLiteral("QLineEdit")));
    return edit;
}

void FormInputs::styleComboBox(QComboBox *comboBox) {
    comboBox->setStyleSheet(inputStyle(QStringLiteral("QComboBox")));
}

// The layout makes the caption and input children of the returned box, which then owns both.
QWidget *FormInputs::labelled(const QString &label, QWidget *input) {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(Labels::text(label, 12, QFont::Medium, AppTheme::current().secondaryText));
    layout->addWidget(input);
    return box;
}

} // namespace zelk
