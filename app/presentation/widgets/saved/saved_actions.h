#pragma once

#include <QWidget>

class QPushButton;

namespace zelk {

class MyEquipmentsController;

// The actions of the saved devices page, left to right: "Testar Conexões", "Exportar Backup" and
// "Importar Backup" (icons), "Novo Grupo" (outlined) and "Adicionar Dispositivo" (filled). All
// are always enabled; a second press starts a second run.
class SavedActions : public QWidget {
    Q_OBJECT
public:
    explicit SavedActions(MyEquipmentsController *controller, QWidget *parent = nullptr);

private:
    MyEquipmentsController *const m_controller;
    QPushButton *const m_test;
    QPushButton *const m_export;
    QPushButton *const m_import;
    QPushButton *const m_newGroup;
    QPushButton *const m_add;
};

} // namespace zelk
