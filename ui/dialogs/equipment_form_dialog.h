#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace zelk {

class CurrentTheme;

class GroupPicker;
class MyEquipmentsController;
class Notifier;

// The form of the manual add dialog ("Adicionar Dispositivo": name, address, port and group) and
// of the edit dialog ("Editar \"name\"": name, address and port). The dialog tidies the input
// (trimmed texts, the address as the name when the name is empty, "80" for an empty port) and
// hands it to the controller.
class EquipmentFormDialog : public QWidget {
    Q_OBJECT
public:
    // Makes sure a group exists ("Geral" when there is none), then, if context is still shown,
    // opens the manual add dialog with the first group chosen.
    static QCoro::Task<> openManualAdd(const CurrentTheme &theme, QPointer<QWidget> context,
                                       QPointer<MyEquipmentsController> controller,
                                       Notifier &notifier);
    // Opens the edit dialog of the equipment, if it is still saved.
    static void openEdit(const CurrentTheme &theme, QWidget *context,
                         MyEquipmentsController *controller, Notifier &notifier,
                         const QString &equipmentId);

    QString name() const;
    QString address() const;
    QString port() const;
    // Shows the missing address beside its field and moves the focus there.
    void showAddressMissing();

private:
    EquipmentFormDialog(const CurrentTheme &theme, const QString &name, const QString &address,
                        const QString &port, GroupPicker *picker);

    QLineEdit *const m_name;
    QLineEdit *const m_address;
    QLabel *const m_addressError;
    QLineEdit *const m_port;
    GroupPicker *const m_picker;
};

} // namespace zelk
