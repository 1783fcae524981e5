// Reply datagrams through the repository: whatever arrives, every device it publishes, sent
// again as a reply in the six-line form, is published as the same device. Read from the bytes,
// a datagram gives the same reply as its decoded text.
#include "core/data/datasources/device_udp_datasource.h"
#include "core/data/models/device_model.h"
#include "core/data/repositories/device_repository_impl.h"
#include "fuzz_checks.h"

#include <QStringList>

#include <cstdint>

using namespace zelk;

namespace {

// The transport without a socket: datagrams are handed in by the target.
class HandedDatagrams final : public DeviceUdpDatasource {
public:
    QCoro::Task<> initSocket() override { co_return; }
    QCoro::Task<> sendBroadcast(QString, int) override { co_return; }
    bool sendUnicast(const QByteArray &, const QHostAddress &, int) override { return true; }
    void deliver(const QByteArray &payload) {
        Q_EMIT datagramReceived(payload, QHostAddress(QStringLiteral("10.0.0.7")), 30303);
    }
};

struct Listener {
    HandedDatagrams transport;
    DeviceRepositoryImpl repository{transport};
    QList<Device> published;

    Listener() {
        QObject::connect(&repository, &DeviceRepository::deviceDiscovered, &repository,
                         [this](const Device &device) { published.append(device); });
    }

    QList<Device> devicesFrom(const QByteArray &payload) {
        published.clear();
        transport.deliver(payload);
        QCoreApplication::processEvents();
        return std::exchange(published, {});
    }
};

QByteArray replyOf(const Device &device) {
    return QStringList{device.host(),  device.mac(),      device.hardware(),
                       device.model(), device.firmware(), device.port()}
        .join(u'\n')
        .toUtf8();
}

void checkReadFromBytes(const QByteArray &datagram) {
    const QString sender = QStringLiteral("10.0.0.7");
    const QString text = QString::fromUtf8(datagram);
    const std::optional<DeviceModel> read = DeviceModel::fromDatagram(datagram, sender);
    if (read.has_value() == DeviceModel::hasProbeMarker(text))
        fuzz_checks::fail("the bytes and the text disagree on the probe's marker", datagram);
    if (read && !(*read == DeviceModel::fromPayload(text, sender)))
        fuzz_checks::fail("the bytes and the text give different replies", datagram);
    // Read after the inputs before it, sharing their repeated lines, it reads the same.
    static ReplyLineCache linesSoFar;
    const std::optional<DeviceModel> inARow =
        DeviceModel::fromDatagram(datagram, sender, linesSoFar);
    if (inARow != read)
        fuzz_checks::fail("a reply read after others differs from the reply read alone", datagram);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_checks::startApplication();
    static Listener listener;
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    checkReadFromBytes(datagram);
    const QList<Device> devices = listener.devicesFrom(datagram);
    if (devices.size() > 1)
        fuzz_checks::fail("one datagram published more than one device");
    for (const Device &device : devices) {
        const QByteArray reply = replyOf(device);
        // A reply whose text holds the probe's marker is dropped as a probe. The marker can
        // appear only once the reply's NUL characters are gone ("Discover\0y:"): such a device
        // cannot be sent again as a reply.
        if (reply.contains("Discovery:"))
            continue;
        const QList<Device> again = listener.devicesFrom(reply);
        if (again.size() != 1 || !(again.first() == device))
            fuzz_checks::fail("a published device sent again is not the same device", reply);
    }
    return 0;
}
