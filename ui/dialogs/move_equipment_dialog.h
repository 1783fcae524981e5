#pragma once

#include <QWidget>

namespace zelk {

class CurrentTheme;

class GroupPicker;
class MyEquipmentsController;
class Notifier;

// "Mover \"name\"": the group drop-down "Selecione o Grupo Destino"; "Mover" moves the device
// to the group shown and reports "Dispositivo movido com sucesso!".
class MoveEquipmentDialog : public QWidget {
    Q_OBJECT
public:
    // Opens the dialog of the equipment, if it is still saved.
    static void open(const CurrentTheme &theme, QWidget *context,
                     MyEquipmentsController *controller, Notifier &notifier,
                     const QString &equipmentId);

private:
    explicit MoveEquipmentDialog(GroupPicker *picker);

    GroupPicker *const m_picker;
};

} // namespace zelk
