#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace zelk {

class DialogCard;
class ModalLayer;

// Opening the application's modal dialogs the common way.
class ModalDialogs {
public:
    // Opens card over the window of context with "Cancelar" (closes the dialog) and then the
    // primary button among its actions.
    static ModalLayer *open(QWidget *context, DialogCard *card, QPushButton *primary);
    // What the dialog icon and its spacing take from the width of a title beside it.
    static constexpr int titleWidthBesideIcon = 52;
    // A title that names a record, cut with an ellipsis to the width in the dialog title font.
    static QString elidedTitle(const QString &title, int width);
};

} // namespace zelk
