#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace zelk {

class CurrentTheme;

// The text fields and drop-downs of the dialogs, each under its label.
namespace form_inputs {

// A single-line field whose accessible name is its label.
QLineEdit *lineEdit(const CurrentTheme &theme, const QString &label, const QString &text);
// The same field restyled in place at every theme switch, for fields that outlive one.
QLineEdit *themedLineEdit(const CurrentTheme &theme, const QString &label, const QString &text);
// The drop-down styled like the text fields, with its arrow.
QWidget *comboBoxField(const CurrentTheme &theme, QComboBox *comboBox);
// The label above the input, linked to buddy (the input itself when none is given, or the
// field inside it) so that a screen reader reads it as the field's label.
QWidget *labelled(const CurrentTheme &theme, const QString &label, QWidget *input, QWidget *buddy = nullptr);

} // namespace form_inputs

} // namespace zelk
