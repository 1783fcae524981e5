#pragma once

#include <QWidget>

namespace zelk {

// What the saved devices page shows when there is no group: a large add icon, "Nenhum
// dispositivo adicionado." and the hint to use "Adicionar Dispositivo".
class SavedEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit SavedEmptyState(QWidget *parent = nullptr);
};

} // namespace zelk
