#pragma once

#include <QString>

namespace zelk {

struct ReachabilityNews;

// The notification of what the last connection passes changed: "Dispositivos offline" (an
// error) when any device went offline, else "Dispositivos de volta"; the message names one
// device or counts several ("\"Fonte\" ficou offline; 3 dispositivos voltaram a ficar online").
// A name longer than a line is cut, with "…" at the end. The news of one story shares a topic:
// each piece takes the place of the one before.
namespace reachability_news_text {

constexpr qsizetype longestName = 64;

QString topic(const ReachabilityNews &news);

QString title(const ReachabilityNews &news);
QString message(const ReachabilityNews &news);
bool isError(const ReachabilityNews &news);

} // namespace reachability_news_text

} // namespace zelk
