/*
 * Turns a text description, or an index, into a device, and a device into the bytes of its reply.
 * A description is read in two passes: it is first split at the commas, with escapes left as
 * written, and then each value is unescaped on its own. payload() builds the reply from the
 * resulting fields at each call.
 */
#include "simulated_device.h"

namespace {

// Splits at commas that are not escaped, and resolves the escapes \, \\ \n \r \0 \xHH.
QStringList splitDescription(const QString &description) {
    // Starts with one empty part so that last() is valid from the first character on.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < description.size(); ++i) {
        const QChar c = description.at(i);
        if (c == u'\\' && i + 1 < description.size()) {
            // Keeps the backslash with its character for unescape: "host=a\,b,port=80" splits into
            // "host=a\,b" and "port=80", and the host then becomes "a,b".
            parts.last().append(u'\\').append(description.at(++i));
        } else if (c == u',') {
            parts.append(QString());
        } else {
            parts.last().append(c);
        }
    }
    return parts;
}

QByteArray unescape(const QString &text) {
    // Works on bytes because \xHH can stand for a byte that is not valid UTF-8 by itself.
    const QByteArray bytes = text.toUtf8();
    QByteArray result;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (bytes.at(i) != '\\' || i + 1 == bytes.size()) {
            result.append(bytes.at(i));
            continue;
        }
        const char next = bytes.at(++i);
        switch (next) {
        case 'n':
            result.append('\n');
            break;
        case 'r':
            result.append('\r');
            break;
        case '0':
            result.append('\0');
            break;
        case 'x':
            // "\x41" gives the byte 0x41, "A"; the index then skips both digits.
            result.append(static_cast<char>(bytes.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
            break;
        default:
            // Covers "\," and "\\", and lets any other character stand for itself.
            result.append(next);
            break;
        }
    }
    return result;
}

} // namespace

SimulatedDevice SimulatedDevice::fromDescription(const QString &description, QString *error) {
    SimulatedDevice device;
    for (const QString &part : splitDescription(description)) {
        // Allows a trailing or doubled comma.
        if (part.isEmpty())
            continue;
        // Only the first "=" separates, so "raw=a=b" sends "a=b". Without one, left(-1) returns
        // the whole part, so "crlf" alone has an empty value, which is not "0" and turns it on.
        const qsizetype equals = part.indexOf(u'=');
        const QString key = part.left(equals);
        const QByteArray value = unescape(equals < 0 ? QString() : part.mid(equals + 1));
        const QString text = QString::fromUtf8(value);
        if (key == u"from")
            device.from = text;
        else if (key == u"host")
            device.host = text;
        else if (key == u"mac")
            device.mac = text;
        else if (key == u"hardware")
            device.hardware = text;
        else if (key == u"model")
            device.model = text;
        else if (key == u"os")
            device.firmware = text;
        else if (key == u"port")
            device.port = text;
        else if (key == u"lines")
            device.lines = text.toInt();
        else if (key == u"crlf")
            device.crlf = text != u"0";
        else if (key == u"nul")
            device.trailingNuls = text.toInt();
        else if (key == u"raw") {
            // Takes the bytes, since text would lose those that are not valid UTF-8. The separate
            // flag lets an empty "raw=" send an empty datagram.
            device.raw = value;
            device.hasRaw = true;
        } else {
            *error = QStringLiteral("unknown key \"%1\" in --device").arg(key);
        }
    }
    // A repeated key keeps its last value. An unknown key fills *error but does not stop the loop,
    // so error must not be null and the caller has to check it.
    return device;
}

SimulatedDevice SimulatedDevice::generated(int index, const QString &fromAddress) {
    SimulatedDevice device;
    device.from = fromAddress;
    device.host = QStringLiteral("zelk-sim-%1").arg(index + 1, 4, 10, QLatin1Char('0'));
    // Spreads the index over the last four bytes, so each index has its own address: 300 is 0x12C
    // and gives 02:5A:00:00:01:2C.
    device.mac = QStringLiteral("02:5A:%1:%2:%3:%4")
                     .arg((index >> 24) & 0xff, 2, 16, QLatin1Char('0'))
                     .arg((index >> 16) & 0xff, 2, 16, QLatin1Char('0'))
                     .arg((index >> 8) & 0xff, 2, 16, QLatin1Char('0'))
                     .arg(index & 0xff, 2, 16, QLatin1Char('0'))
                     .toUpper();
    // Cycles through 1 to 72: index 71 gives 72 and index 72 gives 1 again.
    device.model = QString::number(index % 72 + 1);
    return device;
}

// Raw bytes go out alone: the line count, line ends and NULs do not apply to them.
QByteArray SimulatedDevice::payload() const {
    if (hasRaw)
        return raw;
    // The reply's line order: host, MAC, hardware, model, firmware, port, then anything extra.
    const QStringList values{host, mac, hardware, model, firmware, port};
    QStringList chosen;
    // lines=2 sends host and MAC; lines=8 sends all six values and "extra" twice.
    for (int i = 0; i < lines; ++i)
        chosen.append(i < values.size() ? values.at(i) : QStringLiteral("extra"));
    // join puts line ends between the lines only, so the last one has none.
    QByteArray bytes = chosen.join(crlf ? u"\r\n" : u"\n").toUtf8();
    bytes.append(QByteArray(trailingNuls, '\0'));
    return bytes;
}
