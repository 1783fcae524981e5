#pragma once

#include <QWidget>

class QPushButton;

namespace zelk {

class CurrentTheme;

// The actions of the saved devices page, left to right: "Testar Conexões", "Exportar Backup" and
// "Importar Backup" (icons), "Novo Grupo" (outlined) and "Adicionar Dispositivo" (filled). All
// are always enabled; a second press asks again. The page does what they ask.
class SavedActions : public QWidget {
    Q_OBJECT
public:
    SavedActions(const CurrentTheme &theme, QWidget *parent = nullptr);

Q_SIGNALS:
    void testRequested();
    void exportRequested();
    void importRequested();
    void newGroupRequested();
    void addRequested();

private:
    const CurrentTheme &m_theme;
    QPushButton *const m_test;
    QPushButton *const m_export;
    QPushButton *const m_import;
    QPushButton *const m_newGroup;
    QPushButton *const m_add;
};

} // namespace zelk
