#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace zelk {

Q_NAMESPACE

// Why the last search found nothing, as the discovery tab's empty state explains it.
enum class SearchProblem {
    None,                 // no search yet, one under way, or the last one found devices
    NoAnswer,             // the probes went out and no device answered
    SharedPort,           // no answer came, and another program also receives on the port
    PortInUse,            // another program holds the discovery port
    BindFailed,           // the discovery port could not be opened for another reason
    NoBroadcastInterface, // no network card is up and able to broadcast
    SendsFailed,          // the system refused every probe (firewall, no route)
};
Q_ENUM_NS(SearchProblem)

// The Portuguese explanation of a problem: what happened, and what to check.
namespace search_problem_text {

// The warning that other programs (named in `receivers`) also receive on the port.
QString sharedPort(const QStringList &receivers);
// `detail`: the program that holds the port, or the system's error text; may be empty.
QString message(SearchProblem problem, const QString &detail);
QString hint(SearchProblem problem);

} // namespace search_problem_text

} // namespace zelk
