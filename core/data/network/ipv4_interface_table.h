#pragma once

#include "core/data/network/ipv4_interface.h"

#include <QList>

namespace zelk {

// The IPv4 addresses of this computer's network cards, as the system lists them for the
// network namespace of the calling thread.
class Ipv4InterfaceTable {
public:
    Ipv4InterfaceTable() = default;
    explicit Ipv4InterfaceTable(QList<Ipv4Interface> entries);

    // Reads the system's list now.
    static Ipv4InterfaceTable scan();

    const QList<Ipv4Interface> &entries() const { return m_entries; }
    // The entries that can send the probe as a broadcast, one per subnet of each card.
    QList<Ipv4Interface> broadcastCapable() const;
    bool hasIndex(int index) const;
    // The index of the card that holds this address; 0 when none does.
    int indexHolding(const QHostAddress &address) const;
    // The card with this index as seen from the sender: the address on the sender's subnet
    // when the card has one, its first address otherwise; unknown for an unknown index.
    ReceivingInterface receivingInterface(int index, const QHostAddress &sender) const;

private:
    QList<Ipv4Interface> m_entries;
    // What receivingInterface answers for each entry, made once: it is asked for every reply.
    QList<ReceivingInterface> m_receiving;
};

} // namespace zelk
