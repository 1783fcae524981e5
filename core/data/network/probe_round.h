#pragma once

#include "core/data/network/ipv4_interface.h"

#include <QHostAddress>
#include <QList>

#include <optional>

namespace zelk {

// The sends of one round of probes: the probe where the routing table sends it, and out of each
// card its limited and its subnet's directed broadcast. Each (card, destination) is sent once:
// a card with addresses on several subnets sends the limited broadcast once, and the routed send
// is left out when the routes lead out of a card that sends the same destination itself.
class ProbeRound {
public:
    struct Send {
        QHostAddress destination;
        // None: where the routing table sends it.
        std::optional<Ipv4Interface> card;
    };

    // routed: the destination of the routed send, null for none; routedCardIndex: the index of
    // the card the routes lead out of for it, 0 when unknown.
    ProbeRound(const QHostAddress &routed, int routedCardIndex, const QList<Ipv4Interface> &cards);

    const QList<Send> &sends() const { return m_sends; }

private:
    bool has(int cardIndex, const QHostAddress &destination) const;
    void add(const QHostAddress &destination, const Ipv4Interface &card);

    QList<Send> m_sends;
};

} // namespace zelk
