/*
 * A 1 ms timer compares the devices published so far with the number due by the elapsed time, and
 * catches up in one batch. Each device is generated from its index alone, so every run publishes
 * the same ones.
 */
#include "bench_device_source.h"

BenchDeviceSource::BenchDeviceSource(int count, int perMillisecond)
    : m_count(count), m_perMillisecond(perMillisecond) {
    m_timer.setInterval(1);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &BenchDeviceSource::publishBatch);
}

QCoro::Task<> BenchDeviceSource::sendDiscoveryBroadcast() {
    co_return;
}

void BenchDeviceSource::start() {
    m_clock.start();
    m_timer.start();
}

zelk::Device BenchDeviceSource::generated(int index) {
    // Every 97th device, the first included, gets a MAC that begins with zeros and ends in its
    // decimal index, so it still differs from the others.
    const QString mac = index % 97 == 0 ? QStringLiteral("00:00:00:00:00:00:%1").arg(index)
                                        : QStringLiteral("A4:C1:38:%1:%2:%3")
                                              .arg(index / 65536, 2, 16, QLatin1Char('0'))
                                              .arg(index / 256 % 256, 2, 16, QLatin1Char('0'))
                                              .arg(index % 256, 2, 16, QLatin1Char('0'));
    // Every 50th device shares its address with the one before it.
    const int host = index % 50 == 0 && index > 0 ? index - 1 : index;
    // Host 300 becomes 10.0.1.44.
    const QString ip =
        QStringLiteral("10.%1.%2.%3").arg(host / 65536).arg(host / 256 % 256).arg(host % 256);
    return zelk::Device(
        QStringLiteral("ZELK-DEVICE-%1").arg(index, 4, 10, QLatin1Char('0')), mac, ip,
        QString::number(1 + index % 70), index % 3 ? QStringLiteral("80") : QStringLiteral("8080"),
        QStringLiteral("3.2.%1").arg(index % 10), QStringLiteral("HW %1.0").arg(1 + index % 3));
}

void BenchDeviceSource::publishBatch() {
    // The added 1 makes the first batch due at once: at 10 per millisecond, 10 devices at 0 ms and
    // 80 at 7 ms.
    const qint64 due = std::min<qint64>(m_count, (m_clock.elapsed() + 1) * m_perMillisecond);
    for (; m_published < due; ++m_published) {
        const zelk::Device device = generated(m_published);
        // Queued, so each signal is emitted from its own event after this batch returns.
        QMetaObject::invokeMethod(
            this, [this, device] { Q_EMIT deviceDiscovered(device); }, Qt::QueuedConnection);
    }
    if (m_published >= m_count)
        m_timer.stop();
}
