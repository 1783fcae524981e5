#pragma once

#include <QObject>
#include <QPointer>

namespace zelk {

class DeviceController;
class MyEquipmentsController;

// Ties the discovered devices to the saved ones: every discovered device whose MAC address is
// saved gets its group's name in the device table, and the equipment controller learns which
// saved devices a search saw and from which address. The equipment controller is looked up
// when discovery first has something to tell it (a search starts or a device answers), so
// that starting the program loads no saved list earlier than before.
class SavedDiscoveryLink : public QObject {
    Q_OBJECT
public:
    explicit SavedDiscoveryLink(DeviceController &devices, QObject *parent = nullptr);

private:
    MyEquipmentsController *equipments();
    void noteRows(int first, int last);
    void noteAllRows();

    DeviceController &m_devices;
    QPointer<MyEquipmentsController> m_equipments;
};

} // namespace zelk
