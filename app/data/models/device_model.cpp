#include "data/models/device_model.h"

#include <QStringList>

namespace zelk {

namespace {

const QString probeMarker = QStringLiteral("Discovery:");

void chopTrailingSpace(QString &text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
}

// NULs removed, trailing white space dropped, split at LF (a CR directly before it goes with the
// trimming of the line), every line trimmed, an empty line standing for an absent value.
// A leading line break is kept as an empty first line: it is a reply without a host name, and
// dropping it would shift every later value into the wrong field.
QStringList replyLines(QString payload) {
    payload.remove(QChar(u'\0'));
    chopTrailingSpace(payload);
    QStringList lines = payload.split(u'\n');
    for (QString &line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            line = Device::placeholder;
    }
    return lines;
}

} // namespace

DeviceModel DeviceModel::fromPayload(QString payload, QString senderAddress) {
    const QStringList lines = replyLines(std::move(payload));
    const QString ip = senderAddress.trimmed();
    const qsizetype count = lines.size();
    if (count != 2 && count != 4 && count != 5 && count != 6)
        return DeviceModel(placeholder, placeholder, ip, placeholder, defaultPort, placeholder,
                           placeholder);

    const auto lineOrAbsent = [&](qsizetype number) {
        return number <= count ? lines.at(number - 1) : placeholder;
    };
    // Trailing white space is dropped, so a port line, being last, is never empty.
    const QString porta = count == 6 ? lines.at(5) : defaultPort;
    return DeviceModel(lineOrAbsent(1), lineOrAbsent(2), ip, lineOrAbsent(4), porta,
                       lineOrAbsent(5), lineOrAbsent(3));
}

bool DeviceModel::isValidDiscoveryResponse() const {
    if (host() == placeholder || mac() == placeholder || ip().isEmpty())
        return false;
    if (hasProbeMarker(host()))
        return false;
    for (const QString *field :
         {&host(), &mac(), &ip(), &modelo(), &porta(), &zelkOs(), &hardware()})
        if (*field != placeholder)
            return true;
    return false;
}

bool DeviceModel::hasProbeMarker(const QString &text) {
    return text.contains(probeMarker);
}

} // namespace zelk
