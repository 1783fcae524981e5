#pragma once

#include <QObject>
#include <QPointer>

namespace zelk {

class AppContext;
class DeviceController;
class MyEquipmentsController;

// Ties the discovered devices to the saved ones: every discovered device whose MAC address is
// saved gets its group's name in the device table, and the equipment controller learns which
// saved devices a search saw and from which address. The equipment controller is asked for
// when discovery first has something to tell it (a search starts or a device answers), so
// that starting the program loads no saved list earlier than before.
class SavedDiscoveryLink : public QObject {
    Q_OBJECT
public:
    SavedDiscoveryLink(DeviceController &devices, AppContext &context, QObject *parent = nullptr);

private:
    MyEquipmentsController &equipments();
    void noteRows(int first, int last);
    void noteAllRows();

    DeviceController &m_devices;
    AppContext &m_context;
    QPointer<MyEquipmentsController> m_equipments;
};

} // namespace zelk
