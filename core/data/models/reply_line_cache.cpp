#include "core/data/models/reply_line_cache.h"

namespace zelk {

QString ReplyLineCache::text(qsizetype lineIndex, QByteArrayView asciiLine) {
    const QLatin1StringView line(asciiLine.data(), asciiLine.size());
    if (lineIndex < 0 || lineIndex >= replyLineCount)
        return line;
    QString &last = m_last[std::size_t(lineIndex)];
    if (last != line)
        last = QString::fromLatin1(line); // a new string: the old one may be shared
    return last;
}

} // namespace zelk
