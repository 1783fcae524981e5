#pragma once

#include <QtGlobal>

// Socket facts that tests check from the outside, through the kernel's own tables.
namespace udp_test_support {

// A UDP port that nothing on this host is bound to right now.
quint16 freePort();

// How many UDP sockets of this process are bound to the port, on any address.
int socketsOfThisProcessBoundTo(quint16 port);

} // namespace udp_test_support
