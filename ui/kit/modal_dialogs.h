#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace zelk {

class DialogCard;
class ModalLayer;

// Opening the application's modal dialogs the common way.
namespace modal_dialogs {

// Opens card over the window of context with "Cancelar" (closes the dialog) and then the
// primary button among its actions.
ModalLayer *open(QWidget *context, DialogCard *card, QPushButton *primary);
// What the dialog icon and its spacing take from the width of a title beside it.
constexpr int titleWidthBesideIcon = 52;
// A title that names a record, cut with an ellipsis to the width in the dialog title font.
QString elidedTitle(const QString &title, int width);

} // namespace modal_dialogs

} // namespace zelk
