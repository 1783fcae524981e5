/*
 * Makes text fit for one line by replacing control characters with escapes, and can shorten the
 * result. elided escapes first and cuts afterwards, so its limit counts the characters shown.
 */
#include "core/domain/entities/one_line_text.h"

namespace zelk::one_line_text {

namespace {

bool isBidiControl(char16_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

bool needsEscape(char16_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           isBidiControl(code);
}

QString escape(char16_t code) {
    switch (code) {
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    const bool oneByte = code <= 0xFF;
    const QString digits =
        QString::number(uint(code), 16).toUpper().rightJustified(oneByte ? 2 : 4, u'0');
    return (oneByte ? QStringLiteral("\\x") : QStringLiteral("\\u")) + digits;
}

} // namespace

QString visible(const QString &text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (needsEscape(code))
            shown += escape(code);
        else
            shown += character;
    }
    return shown;
}

QString elided(const QString &text, qsizetype longest) {
    QString shown = visible(text);
    // A limit below 1 leaves no room even for the ellipsis and returns the text uncut.
    if (shown.size() <= longest || longest < 1)
        return shown;
    qsizetype kept = longest - 1;
    // A cut after a high surrogate would leave half a character, so that half goes too and the
    // result is one shorter.
    if (kept > 0 && shown.at(kept - 1).isHighSurrogate())
        --kept;
    shown.truncate(kept);
    return shown + QChar(0x2026);
}

} // namespace zelk::one_line_text
