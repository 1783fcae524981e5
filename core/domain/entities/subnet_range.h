#pragma once

#include <QString>

#include <optional>

namespace zelk {

struct ParsedSubnet;

// An IPv4 subnet that a routed search probes address by address, from CIDR text such as
// "192.168.20.0/24". At most /20 (4,096 addresses); the network and broadcast addresses of
// subnets larger than /31 are left out. Subnets that no device can hold (0.0.0.0/8, loopback,
// multicast and reserved addresses) are refused.
class SubnetRange {
public:
    static constexpr int widestPrefix = 20;

    // The range, or the Portuguese message that says what is wrong with the text.
    static ParsedSubnet parse(const QString &text);
    // The IPv4 net mask of a prefix length (0 to 32; beyond is read as the nearest end).
    static quint32 maskOf(int prefixLength);

    quint32 first() const { return m_first; }
    quint32 last() const { return m_last; }
    int size() const { return int(m_last - m_first + 1); }
    quint32 at(int index) const { return m_first + quint32(index); }
    bool contains(quint32 address) const { return address >= m_first && address <= m_last; }
    // The subnet in CIDR form, its address being the network's, such as 192.168.20.0/24.
    QString text() const;

private:
    SubnetRange(quint32 network, int prefixLength);

    quint32 m_network;
    int m_prefixLength;
    quint32 m_first;
    quint32 m_last;
};

struct ParsedSubnet {
    std::optional<SubnetRange> range;
    QString error;
};

} // namespace zelk
