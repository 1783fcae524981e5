#pragma once

#include <QModelIndex>
#include <QString>

namespace zelk {

// The texts of a row of the saved devices list, read from its index of GroupedEquipmentModel:
// what the delegate paints, the tooltips and what a screen reader says.
namespace saved_row_texts {

// "ip · Porta porta".
QString addressLine(const QString &ip, const QString &port);
// "Online" or "Offline", the status dot's tooltip.
QString stateWord(bool online);
// "3 dispositivo(s)".
QString deviceCount(int count);

// What the checks found: "online", "offline desde 14:32", "offline"; empty before the
// first check of the device ends.
QString checkText(const QModelIndex &device);
// The line under it: the connect time and whether the last search saw the device
// ("4 ms · visto na busca"); empty when there is neither.
QString detailsText(const QModelIndex &device);
// The last ten connect times, newest first; empty when there is none.
QString connectTimesTip(const QModelIndex &device);
// "Novo IP: 10.0.0.5" (and " · Porta 8080" when the port differs) when discovery saw the
// device answer from another address; empty otherwise.
QString newAddressText(const QModelIndex &device);
// "<name>, <ip> · Porta <porta>, Online|Offline", then what the checks found.
QString spokenName(const QModelIndex &device);

} // namespace saved_row_texts

} // namespace zelk
