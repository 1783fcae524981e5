#pragma once

#include "core/domain/entities/subnet_range.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>

namespace zelk {

class DeviceRepository;

// "Procurar em outra rede": sends the probe by unicast to every address of a routed subnet,
// paced, with its progress and a way to stop it. Replies come back on the discovery socket and
// reach the device list like any other. One search at a time.
class SubnetSearch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(int sent READ sent NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY progressChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY runningChanged)
public:
    static constexpr int defaultProbesPerSecond = 2000;
    static constexpr std::chrono::milliseconds defaultReplyWindow{3000};
    static constexpr std::chrono::milliseconds tick{10};

    // Tests shorten the wait for replies after the last probe.
    explicit SubnetSearch(DeviceRepository &repository,
                          std::chrono::milliseconds replyWindow = defaultReplyWindow,
                          int probesPerSecond = defaultProbesPerSecond, QObject *parent = nullptr);

    // Starts probing the subnet in the text; the Portuguese message that says what is wrong
    // with the text, or empty text when the search started. Refused while one runs.
    QString start(const QString &cidr);
    void cancel();

    bool isRunning() const { return m_running; }
    int sent() const { return m_sent; }
    int total() const { return m_total; }
    // Why the last search could not send (the port could not be bound); empty otherwise.
    const QString &problem() const { return m_problem; }
    // True when the address lies in a subnet searched since the program started: such a
    // device answers through a router, off the subnet of the card it answered on by design.
    bool hasSearched(const QString &ip) const;

Q_SIGNALS:
    void runningChanged(bool running);
    void progressChanged(int sent, int total);

private:
    QCoro::Task<> run(SubnetRange range);
    QCoro::Task<bool> sendPaced(const SubnetRange &range);
    QCoro::Task<> waitForReplies();
    void setRunning(bool running);

    DeviceRepository &m_repository;
    const std::chrono::milliseconds m_replyWindow;
    const int m_probesPerSecond;
    bool m_running = false;
    bool m_cancelled = false;
    int m_sent = 0;
    int m_total = 0;
    QString m_problem;
    QList<SubnetRange> m_searched;
};

} // namespace zelk
