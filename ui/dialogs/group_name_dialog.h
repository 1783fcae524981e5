#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zelk {

class CurrentTheme;

class MyEquipmentsController;

// "Novo Grupo" and "Editar Nome do Grupo": one field "Nome do Grupo". The controller trims and
// checks the name; a refused name leaves the dialog open with the text as typed.
class GroupNameDialog : public QWidget {
    Q_OBJECT
public:
    static void openNew(const CurrentTheme &theme, QWidget *context,
                        MyEquipmentsController *controller);
    static void openRename(const CurrentTheme &theme, QWidget *context,
                           MyEquipmentsController *controller, const QString &groupId,
                           const QString &groupName);

    QString name() const;

private:
    explicit GroupNameDialog(const CurrentTheme &theme, const QString &name);

    QLineEdit *const m_field;
};

} // namespace zelk
