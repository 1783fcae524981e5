#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace zelk::platform {

// One copy of the program per user, as desktop programs do: the first copy listens under a
// name of the user's own; a copy started later asks it to show its window and ends. A name left
// behind by a copy that was killed is taken over; a lock file makes two copies started at the
// same moment take turns, so that only one of them listens.
class ProgramInstance final : public QObject {
    Q_OBJECT
public:
    // Where the copies meet: the local server's name and the lock file taken while starting.
    struct Address {
        QString serverName;
        QString lockFilePath;
    };
    // The current user's, chosen per system.
    static Address userAddress();

    enum class Start {
        // No other copy runs: this one listens and is asked from now on.
        Listening,
        // A running copy was asked to show its window and said it did: this one can end.
        HandedOver,
        // A copy runs but did not answer in time (it hangs).
        Unanswered,
        // The name could not be taken: this copy runs alone, unreachable for later ones.
        Unguarded,
    };

    static constexpr std::chrono::milliseconds defaultAnswerWait{10'000};

    explicit ProgramInstance(Address address,
                             std::chrono::milliseconds answerWait = defaultAnswerWait,
                             QObject *parent = nullptr);
    ~ProgramInstance() override;

    // Blocks for at most the answer wait (the lock file a little longer), before anything shows.
    Start start();
    // What went wrong when the start was not Listening or HandedOver.
    QString errorString() const { return m_error; }

Q_SIGNALS:
    // A copy started later asked for the window.
    void showRequested();

private:
    enum class Answer { NoCopy, Shown, Silent };

    Answer askRunningCopy();
    bool listen();
    void answerNewCopies();
    void answer(QLocalSocket *copy);

    const Address m_address;
    const std::chrono::milliseconds m_answerWait;
    QLocalServer *m_server = nullptr;
    QString m_error;
};

} // namespace zelk::platform
