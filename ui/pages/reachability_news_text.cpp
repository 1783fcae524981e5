#include "ui/pages/reachability_news_text.h"

#include "core/reachability/reachability_news.h"

namespace zelk {

namespace {

// Never between the two halves of a character beyond the basic plane.
QString readable(const QString &name) {
    if (name.size() <= reachability_news_text::longestName)
        return name;
    qsizetype cut = reachability_news_text::longestName - 1;
    if (name.at(cut - 1).isHighSurrogate())
        --cut;
    return name.left(cut) + QChar(0x2026);
}

QString nameOrCount(qsizetype count, const QStringList &names, const QString &one,
                    const QString &many) {
    return count == 1 && !names.isEmpty()
               ? QStringLiteral("\"%1\" %2").arg(readable(names.first()), one)
               : QStringLiteral("%1 dispositivos %2").arg(count).arg(many);
}

} // namespace

QString reachability_news_text::topic(const ReachabilityNews &news) {
    return QStringLiteral("reachability-%1").arg(news.story);
}

QString reachability_news_text::title(const ReachabilityNews &news) {
    return isError(news) ? QStringLiteral("Dispositivos offline")
                         : QStringLiteral("Dispositivos de volta");
}

QString reachability_news_text::message(const ReachabilityNews &news) {
    QStringList parts;
    if (news.wentOfflineCount > 0)
        parts << nameOrCount(news.wentOfflineCount, news.wentOffline,
                             QStringLiteral("ficou offline"), QStringLiteral("ficaram offline"));
    if (news.cameBackCount > 0)
        parts << nameOrCount(news.cameBackCount, news.cameBack,
                             QStringLiteral("voltou a ficar online"),
                             QStringLiteral("voltaram a ficar online"));
    return parts.join(QStringLiteral("; "));
}

bool reachability_news_text::isError(const ReachabilityNews &news) {
    return news.wentOfflineCount > 0;
}

} // namespace zelk
