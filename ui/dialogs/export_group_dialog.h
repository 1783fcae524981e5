#pragma once

#include <QStringList>
#include <QWidget>

class QListView;
class QStandardItemModel;

namespace zelk {

class CurrentTheme;

class MyEquipmentsController;
class Notifier;
class SavedEquipment;

// "Exportar Grupo \"name\"": the group's devices as they were when the dialog opened, each a
// checkable pick (all ticked at first), "Selecionar Todos" and "Desmarcar Todos", and "Exportar
// Selecionados", which writes the ticked ones to a partial backup. A toggle changes its pick's
// check state in place; nothing is rebuilt.
class ExportGroupDialog : public QWidget {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, AddressRole };

    // Shows "Este grupo não possui dispositivos para exportar." instead when the group has none.
    static void open(const CurrentTheme &theme, QWidget *context,
                     MyEquipmentsController *controller, Notifier &notifier, const QString &groupId,
                     const QString &groupName);

    QStandardItemModel *picks() const { return m_picks; }
    QStringList selectedIds() const;
    void tickAll(bool ticked);

private:
    explicit ExportGroupDialog(const CurrentTheme &theme, const QList<SavedEquipment> &records);

    QStandardItemModel *const m_picks;
    QListView *const m_list;
};

} // namespace zelk
