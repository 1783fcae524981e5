#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

namespace zelk {

// The text last read at each line of a reply. Lines that repeat from one reply to the next (the
// model, the versions, the port: a site has few kinds of device) then share one string, where
// every reply would otherwise hold a copy of its own.
class ReplyLineCache {
public:
    // The most lines a reply has: host, MAC, hardware, model, firmware, port.
    static constexpr qsizetype replyLineCount = 6;

    // The text of an ASCII line at the given position: the string read last time at that
    // position when the line is the same.
    QString text(qsizetype lineIndex, QByteArrayView asciiLine);

private:
    std::array<QString, replyLineCount> m_last;
};

} // namespace zelk
