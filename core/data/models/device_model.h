#pragma once

#include "core/data/models/reply_line_cache.h"
#include "core/domain/entities/device.h"

#include <QByteArray>

#include <optional>

namespace zelk {

// A Device read from a reply datagram. Adds no fields: it only knows the reply's line format.
class DeviceModel : public Device {
public:
    using Device::Device;

    // Longer lines are cut to these lengths (in UTF-16 units) when a reply is read: any host on
    // the network can send replies, and a device's fields are short. A host name has at most 253
    // characters; the MAC, model, versions and port far fewer than 64. Cutting rather than
    // refusing keeps a device with an odd field in the list, where the user can see it.
    static constexpr qsizetype longestHostLine = 253;
    static constexpr qsizetype longestOtherLine = 64;
    static constexpr qsizetype longestLine(qsizetype lineIndex) {
        return lineIndex == 0 ? longestHostLine : longestOtherLine;
    }

    // Builds the record from the decoded reply text and the sender's address. Never fails: a
    // reply of an unexpected shape gives a record that isValidDiscoveryResponse rejects.
    static DeviceModel fromPayload(QString payload, QString senderAddress);

    // The reply a datagram holds, read as fromPayload reads its UTF-8 text (malformed sequences
    // becoming U+FFFD); nothing when the text holds the probe's marker. A reply of plain ASCII,
    // the usual kind, is read line by line from the bytes, without decoding the whole text.
    static std::optional<DeviceModel> fromDatagram(const QByteArray &datagram,
                                                   const QString &senderAddress);
    // The same, sharing the text of lines that repeat the last reply read with `lines`.
    static std::optional<DeviceModel>
    fromDatagram(const QByteArray &datagram, const QString &senderAddress, ReplyLineCache &lines);

    bool isValidDiscoveryResponse() const;
    // Whether the text holds the marker of the program's own probe, which it hears back.
    static bool hasProbeMarker(const QString &text);
};

} // namespace zelk
