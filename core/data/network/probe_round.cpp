/*
 * Builds the whole list of sends in the constructor: each card's two broadcasts go through add,
 * which drops repeats, and the routed send goes in front unless a card's own send already covers
 * it.
 */
#include "core/data/network/probe_round.h"

#include <algorithm>

namespace zelk {

ProbeRound::ProbeRound(const QHostAddress &routed, int routedCardIndex,
                       const QList<Ipv4Interface> &cards) {
    const QHostAddress limited(QHostAddress::Broadcast);
    for (const Ipv4Interface &card : cards) {
        add(limited, card);
        add(card.broadcast, card);
    }
    // With index 0 a repeat cannot be recognised, so the routed send is kept.
    if (!routed.isNull() && (routedCardIndex == 0 || !has(routedCardIndex, routed)))
        m_sends.prepend(Send{routed, std::nullopt});
}

bool ProbeRound::has(int cardIndex, const QHostAddress &destination) const {
    return std::any_of(m_sends.cbegin(), m_sends.cend(), [&](const Send &send) {
        return send.card && send.card->index == cardIndex && send.destination == destination;
    });
}

void ProbeRound::add(const QHostAddress &destination, const Ipv4Interface &card) {
    if (!has(card.index, destination))
        m_sends.append(Send{destination, card});
}

} // namespace zelk
