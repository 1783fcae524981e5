#pragma once

#include "core/domain/entities/device.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QLineEdit;
class QPushButton;

namespace zelk {

class CurrentTheme;

class GroupPicker;
class MyEquipmentsController;
class Notifier;
class ModalLayer;

// "Adicionar a Meus Dispositivos": the user names a discovered device ("Nome", starting with
// its host name), picks a group ("Grupo") and saves it into the saved equipment. A save that
// is still running ignores further clicks on "Salvar", so a double click saves once.
class AddDiscoveredDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 400;

    // Makes sure a group exists (creating "Geral" when there is none), then opens the dialog
    // over the window of context, unless context has gone meanwhile.
    static QCoro::Task<> open(const CurrentTheme &theme, QPointer<QWidget> context, Device device,
                              MyEquipmentsController &equipments, Notifier &notifier);

    AddDiscoveredDialog(const CurrentTheme &theme, const Device &device,
                        const QString &defaultGroupId, MyEquipmentsController &equipments,
                        Notifier &notifier, QWidget *parent = nullptr);

    bool isSaving() const { return m_saving; }

private:
    QCoro::Task<> save();

    const Device m_device;
    MyEquipmentsController &m_equipments;
    Notifier &m_notifier;
    QLineEdit *const m_name;
    GroupPicker *const m_group;
    QPointer<ModalLayer> m_layer;
    bool m_saving = false;
};

} // namespace zelk
