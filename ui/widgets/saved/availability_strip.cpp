/*
 * Turns an array of slot states into a picture and a sentence. The caller owns the array and
 * passes its length. paint groups equal neighbours and asks colour and heightShare for each
 * group's look, while summary counts the slots by state and words the counts through
 * history_texts. Nothing is kept between calls.
 */
#include "ui/widgets/saved/availability_strip.h"

#include "core/history/strip_cache.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/history/history_texts.h"

#include <QPainter>

#include <array>

namespace zelk {

namespace {

using history::SlotState;

constexpr qreal notCheckedHeight = 0.3;

QString slotsLength(int slotCount) {
    return history_texts::lengthText(slotCount * history::StripCache::slotLength);
}

} // namespace

QColor availability_strip::colour(SlotState state, const AppTheme &theme) {
    switch (state) {
    case SlotState::Online:
        return AppTheme::accentGreen();
    case SlotState::Offline:
        return theme.errorText();
    case SlotState::Mixed:
        return theme.warningText();
    case SlotState::NotChecked:
        break;
    }
    return AppTheme::withOpacity(theme.secondaryText, 0.35);
}

qreal availability_strip::heightShare(SlotState state) {
    return state == SlotState::NotChecked ? notCheckedHeight : 1.0;
}

QString availability_strip::summary(const SlotState *states, int count) {
    std::array<int, 4> counts{};
    // A state beyond the four counters is left out, so it can't write past the array. With a count
    // of zero the text ends in "sem dados".
    for (int i = 0; i < count; ++i)
        if (std::size_t(states[i]) < counts.size())
            ++counts[std::size_t(states[i])];
    const int online = counts[std::size_t(SlotState::Online)];
    const int offline = counts[std::size_t(SlotState::Offline)];
    const int mixed = counts[std::size_t(SlotState::Mixed)];
    const int notChecked = counts[std::size_t(SlotState::NotChecked)];
    const int checked = online + offline + mixed;
    QString text = QStringLiteral("Últimas 24 h: ");
    if (checked == 0)
        return text + QStringLiteral("sem dados");
    // Unchecked slots stay out of the divisor: 72 online, 6 offline, 2 mixed and 16 not checked
    // give 72 / 80, a share of 0.9. The return for no checked slots keeps the divisor above zero.
    text += history_texts::percentText(double(online) / checked) + QStringLiteral(" online, ") +
            slotsLength(offline) + QStringLiteral(" offline");
    if (mixed > 0)
        text += QStringLiteral(", ") + slotsLength(mixed) + QStringLiteral(" com mudanças");
    if (notChecked > 0)
        text += QStringLiteral(", ") + slotsLength(notChecked) + QStringLiteral(" sem verificação");
    return text;
}

void availability_strip::paint(QPainter &painter, const QRectF &rect, const SlotState *states,
                               int count, const AppTheme &theme) {
    if (count <= 0 || rect.isEmpty())
        return;
    const qreal slotWidth = rect.width() / count;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    // first and last bound a run of equal states, both included. For online, online, offline, the
    // first pass draws one bar two slots wide and the second starts at 2.
    for (int first = 0; first < count;) {
        int last = first;
        while (last + 1 < count && states[last + 1] == states[first])
            ++last;
        const qreal height = rect.height() * heightShare(states[first]);
        const QRectF bar(rect.left() + first * slotWidth, rect.center().y() - height / 2,
                         (last - first + 1) * slotWidth, height);
        painter.fillRect(bar, colour(states[first], theme));
        first = last + 1;
    }
    painter.restore();
}

} // namespace zelk
