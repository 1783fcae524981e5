/*
 * Flattens the system's cards into one entry per IPv4 address, so a card with two addresses gives
 * two entries with the same index. scan() collects the entries, and the constructor derives a
 * second list from them, position by position. The lookups then search the entries in the system's
 * order, without asking the system again.
 */
#include "core/data/network/ipv4_interface_table.h"

#include <QNetworkInterface>

namespace zelk {

namespace {

Ipv4Interface entryOf(const QNetworkInterface &card, const QNetworkAddressEntry &address) {
    const QNetworkInterface::InterfaceFlags flags = card.flags();
    Ipv4Interface entry;
    entry.index = card.index();
    entry.name = card.name();
    entry.address = address.ip();
    entry.prefixLength = address.prefixLength();
    entry.broadcast = address.broadcast();
    entry.isUp =
        flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
    entry.isLoopback = flags.testFlag(QNetworkInterface::IsLoopBack);
    // The flag describes the card, the broadcast address this one entry; without the address
    // ProbeRound would have no directed destination to send to.
    entry.canBroadcast =
        flags.testFlag(QNetworkInterface::CanBroadcast) && !entry.broadcast.isNull();
    return entry;
}

} // namespace

Ipv4InterfaceTable::Ipv4InterfaceTable(QList<Ipv4Interface> entries)
    : m_entries(std::move(entries)) {
    // Must keep the order and length of m_entries, since receivingInterface uses one position for
    // both lists.
    m_receiving.reserve(m_entries.size());
    for (const Ipv4Interface &entry : std::as_const(m_entries))
        m_receiving.append(entry.asReceivingInterface());
}

Ipv4InterfaceTable Ipv4InterfaceTable::scan() {
    QList<Ipv4Interface> entries;
    const QList<QNetworkInterface> cards = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &card : cards)
        for (const QNetworkAddressEntry &address : card.addressEntries())
            if (address.ip().protocol() == QAbstractSocket::IPv4Protocol)
                entries.append(entryOf(card, address));
    return Ipv4InterfaceTable(std::move(entries));
}

QList<Ipv4Interface> Ipv4InterfaceTable::broadcastCapable() const {
    QList<Ipv4Interface> capable;
    for (const Ipv4Interface &entry : m_entries)
        if (entry.probesByBroadcast())
            capable.append(entry);
    return capable;
}

bool Ipv4InterfaceTable::hasIndex(int index) const {
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [index](const Ipv4Interface &entry) { return entry.index == index; });
}

int Ipv4InterfaceTable::indexHolding(const QHostAddress &address) const {
    for (const Ipv4Interface &entry : m_entries)
        if (!address.isNull() && entry.address == address)
            return entry.index;
    return 0;
}

ReceivingInterface Ipv4InterfaceTable::receivingInterface(int index,
                                                          const QHostAddress &sender) const {
    // Position of the first entry with this index, used when no subnet matches. For entries with
    // indexes 2, 3, 3 and a query for 3, a sender on the last entry's subnet gets position 2, and
    // a sender on neither subnet gets position 1.
    qsizetype first = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].index != index)
            continue;
        if (m_entries[i].holds(sender))
            return m_receiving[i];
        if (first < 0)
            first = i;
    }
    return first >= 0 ? m_receiving[first] : ReceivingInterface();
}

} // namespace zelk
