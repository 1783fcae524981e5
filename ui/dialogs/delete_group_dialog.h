#pragma once

#include <QWidget>

namespace zelk {

class CurrentTheme;

class MyEquipmentsController;

// "Excluir \"name\"?": the warning that the group's devices go with it, and "Excluir Grupo e
// Dispositivos", which deletes the group and its devices. Nothing is reported afterwards.
class DeleteGroupDialog : public QWidget {
    Q_OBJECT
public:
    static void open(const CurrentTheme &theme, QWidget *context,
                     MyEquipmentsController *controller, const QString &groupId,
                     const QString &groupName);

private:
    DeleteGroupDialog(const CurrentTheme &theme);
};

} // namespace zelk
