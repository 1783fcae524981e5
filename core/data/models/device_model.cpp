#include "core/data/models/device_model.h"

#include "core/data/models/byte_search.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace zelk {

namespace {

constexpr qsizetype replyLineCount = ReplyLineCache::replyLineCount;
const QString probeMarker = QStringLiteral("Discovery:");
constexpr QByteArrayView probeMarkerBytes("Discovery:");

void chopTrailingSpace(QString &text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
}

// The line cut to its longest length, never between the two halves of a surrogate pair, and
// without white space at the cut: read again, it reads the same.
void cutToLongest(QString &line, qsizetype lineIndex) {
    qsizetype length = DeviceModel::longestLine(lineIndex);
    if (line.size() <= length)
        return;
    if (line.at(length - 1).isHighSurrogate())
        --length;
    line.truncate(length);
    chopTrailingSpace(line);
}

// NULs removed, trailing white space dropped, split at LF (a CR directly before it goes with the
// trimming of the line), every line trimmed and cut to its longest length, an empty line
// standing for an absent value. A leading line break is kept as an empty first line: it is a
// reply without a host name, and dropping it would shift every later value into the wrong field.
QStringList replyLines(QString payload) {
    payload.remove(QChar(u'\0'));
    chopTrailingSpace(payload);
    QStringList lines = payload.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString &line = lines[index];
        line = line.trimmed();
        cutToLongest(line, index);
        if (line.isEmpty())
            line = Device::placeholder;
    }
    return lines;
}

bool isPlainAscii(QByteArrayView bytes) {
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return c > 0; }); // neither NUL nor a byte above 0x7F
}

// What QChar::isSpace says of an ASCII character.
bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView trimmedAscii(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isAsciiSpace(bytes[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(bytes[end - 1]))
        --end;
    return bytes.sliced(begin, end - begin);
}

// replyLines for a text of ASCII characters other than NUL, read from its bytes.
QStringList asciiReplyLines(QByteArrayView bytes, ReplyLineCache &cache) {
    qsizetype end = bytes.size();
    while (end > 0 && isAsciiSpace(bytes[end - 1]))
        --end;
    bytes.truncate(end);
    QStringList lines;
    lines.reserve(replyLineCount);
    for (qsizetype start = 0;;) {
        const qsizetype lineEnd = bytes.indexOf('\n', start);
        const QByteArrayView whole =
            trimmedAscii(bytes.sliced(start, (lineEnd < 0 ? bytes.size() : lineEnd) - start));
        const QByteArrayView line = trimmedAscii(
            whole.first(std::min(whole.size(), DeviceModel::longestLine(lines.size()))));
        lines.append(line.isEmpty() ? Device::placeholder : cache.text(lines.size(), line));
        if (lineEnd < 0)
            return lines;
        start = lineEnd + 1;
    }
}

DeviceModel fromLines(const QStringList &lines, const QString &senderAddress) {
    const QString ip = senderAddress.trimmed();
    const qsizetype count = lines.size();
    if (count != 2 && count != 4 && count != 5 && count != replyLineCount)
        return DeviceModel(Device::placeholder, Device::placeholder, ip, Device::placeholder,
                           Device::defaultPort, Device::placeholder, Device::placeholder);

    const auto lineOrAbsent = [&](qsizetype number) {
        return number <= count ? lines.at(number - 1) : Device::placeholder;
    };
    // Trailing white space is dropped, so a port line, being last, is never empty.
    const QString port = count == replyLineCount ? lines.at(5) : Device::defaultPort;
    return DeviceModel(lineOrAbsent(1), lineOrAbsent(2), ip, lineOrAbsent(4), port, lineOrAbsent(5),
                       lineOrAbsent(3));
}

} // namespace

std::optional<DeviceModel> DeviceModel::fromDatagram(const QByteArray &datagram,
                                                     const QString &senderAddress) {
    ReplyLineCache lines;
    return fromDatagram(datagram, senderAddress, lines);
}

std::optional<DeviceModel> DeviceModel::fromDatagram(const QByteArray &datagram,
                                                     const QString &senderAddress,
                                                     ReplyLineCache &lines) {
    if (!isPlainAscii(datagram)) {
        // Malformed UTF-8 becomes U+FFFD instead of failing.
        QString text = QString::fromUtf8(datagram);
        if (hasProbeMarker(text))
            return std::nullopt;
        return fromPayload(std::move(text), senderAddress);
    }
    // The C library's search: QByteArray::contains took a tenth of the time it takes to read a
    // reply.
    if (byte_search::contains(datagram.constData(), std::size_t(datagram.size()),
                              probeMarkerBytes.data(), std::size_t(probeMarkerBytes.size())))
        return std::nullopt;
    return fromLines(asciiReplyLines(datagram, lines), senderAddress);
}

DeviceModel DeviceModel::fromPayload(QString payload, QString senderAddress) {
    return fromLines(replyLines(std::move(payload)), senderAddress);
}

bool DeviceModel::isValidDiscoveryResponse() const {
    if (host() == placeholder || mac() == placeholder || ip().isEmpty())
        return false;
    if (hasProbeMarker(host()))
        return false;
    for (const QString *field :
         {&host(), &mac(), &ip(), &model(), &port(), &firmware(), &hardware()})
        if (*field != placeholder)
            return true;
    return false;
}

bool DeviceModel::hasProbeMarker(const QString &text) {
    return text.contains(probeMarker);
}

} // namespace zelk
