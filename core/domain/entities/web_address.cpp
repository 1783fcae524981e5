/*
 * Decides whether an address may be opened, by reading it twice. isOpenable first splits the text
 * by hand around the expected host, then QUrl's strict parse must find the same host and port and
 * nothing more. The port and host checks also serve on their own.
 */
#include "core/domain/entities/web_address.h"

#include <QUrl>

namespace zelk {

namespace {

constexpr int largestPort = 65535;
constexpr int longestPortText = 5;
const QString separator = QStringLiteral("://");

bool isWebScheme(QStringView scheme) {
    return scheme == u"http" || scheme == u"https";
}

// What a browser makes of the address must agree with the text check.
bool parsesAs(const QString &address, const QString &host, int port) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && isWebScheme(url.scheme()) && url.userInfo().isEmpty() &&
           url.host().compare(host, Qt::CaseInsensitive) == 0 && url.port() == port &&
           url.path().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

} // namespace

bool web_address::isPortNumber(const QString &text) {
    // Five digits at most keep toInt from overflowing; "99999" passes here and fails the range
    // check below.
    if (text.isEmpty() || text.size() > longestPortText)
        return false;
    // toInt alone would also take a sign or surrounding spaces, as in "+80".
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    const int port = text.toInt();
    return port >= 1 && port <= largestPort;
}

bool web_address::isPlainHost(const QString &host) {
    if (host.isEmpty())
        return false;
    for (const QChar c : host) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
        if (!allowed)
            return false;
    }
    return true;
}

bool web_address::isOpenable(const QString &address, const QString &expectedHost) {
    const qsizetype schemeEnd = address.indexOf(separator);
    if (schemeEnd < 0 || !isWebScheme(QStringView(address).left(schemeEnd)) ||
        !isPlainHost(expectedHost))
        return false;
    const QStringView rest = QStringView(address).mid(schemeEnd + separator.size());
    if (!rest.startsWith(expectedHost) || rest.size() <= expectedHost.size() ||
        rest.at(expectedHost.size()) != u':')
        return false;
    // Everything after the colon counts as the port, so a path or an "@" fails the digit check.
    const QString port = rest.mid(expectedHost.size() + 1).toString();
    return isPortNumber(port) && parsesAs(address, expectedHost, port.toInt());
}

} // namespace zelk
