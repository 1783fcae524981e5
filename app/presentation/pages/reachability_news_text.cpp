/*
 * Turns one piece of reachability news into a title and a message for the user. Devices that went
 * offline take precedence: when there are any, the title is the offline one and the news counts as
 * an error, even if others came back.
 */
#include "presentation/pages/reachability_news_text.h"

#include "presentation/controllers/reachability_news.h"

namespace zelk {

namespace {

// A single device is named, several are only counted: one name gives "\"Sala\" ficou offline",
// three give "3 dispositivos ficaram offline". An empty list would read as "0 dispositivos", so
// message() skips empty lists.
QString nameOrCount(const QStringList &names, const QString &one, const QString &many) {
    return names.size() == 1 ? QStringLiteral("\"%1\" %2").arg(names.first(), one)
                             : QStringLiteral("%1 dispositivos %2").arg(names.size()).arg(many);
}

} // namespace

QString ReachabilityNewsText::title(const ReachabilityNews &news) {
    return isError(news) ? QStringLiteral("Dispositivos offline")
                         : QStringLiteral("Dispositivos de volta");
}

// Offline devices come first and "; " appears only between two parts. News with both lists empty
// gives an empty string.
QString ReachabilityNewsText::message(const ReachabilityNews &news) {
    QStringList parts;
    if (!news.wentOffline.isEmpty())
        parts << nameOrCount(news.wentOffline, QStringLiteral("ficou offline"),
                             QStringLiteral("ficaram offline"));
    if (!news.cameBack.isEmpty())
        parts << nameOrCount(news.cameBack, QStringLiteral("voltou a ficar online"),
                             QStringLiteral("voltaram a ficar online"));
    return parts.join(QStringLiteral("; "));
}

bool ReachabilityNewsText::isError(const ReachabilityNews &news) {
    return !news.wentOffline.isEmpty();
}

} // namespace zelk
