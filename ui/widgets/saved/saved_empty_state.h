#pragma once

#include <QWidget>

namespace zelk {

class CurrentTheme;

// What the saved devices page shows when there is no group: a large add icon, "Nenhum
// dispositivo adicionado." and the hint to use "Adicionar Dispositivo".
class SavedEmptyState : public QWidget {
    Q_OBJECT
public:
    SavedEmptyState(const CurrentTheme &theme, QWidget *parent = nullptr);

private:
    const CurrentTheme &m_theme;
};

} // namespace zelk
