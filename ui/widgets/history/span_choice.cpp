/*
 * Offers the fixed history spans as an exclusive row of buttons. The position of a span in
 * HistorySpan::all() is also its button's id, so that same number comes out of chosen() and
 * spanChosen and can be used to look the span up again.
 */
#include "ui/widgets/history/span_choice.h"

#include "ui/kit/labels.h"
#include "ui/kit/layouts.h"
#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace zelk {

namespace {

using namespace std::chrono_literals;

// The border is there but transparent until the button has focus, so showing the focus colour does
// not move the text. The checked rule follows the hover rule and wins over it when both apply.
void styleSpanButton(QPushButton *button, const AppTheme &theme) {
    button->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: transparent; color: %1; border: 2px solid transparent; "
            "border-radius: 8px; padding: 0 10px; min-height: 28px; font-size: 12px; }"
            "QPushButton:hover { background: %2; }"
            "QPushButton:checked { background: %3; color: white; font-weight: bold; }"
            "QPushButton:focus { border-color: %4; }")
            .arg(labels::css(theme.text), labels::css(AppTheme::withOpacity(theme.text, 0.08)),
                 labels::css(AppTheme::accentFill()), labels::css(theme.focusRing())));
}

} // namespace

QString HistorySpan::lastLabel() const {
    // "Horas" is feminine and "dias" masculine in Portuguese: 24 h takes "Últimas", while 7 dias,
    // being 168 hours, takes "Últimos".
    return (length < std::chrono::hours(48) ? QStringLiteral("Últimas ")
                                            : QStringLiteral("Últimos ")) +
           label;
}

const QList<HistorySpan> &HistorySpan::all() {
    static const QList<HistorySpan> spans{
        {QStringLiteral("24 h"), 24h},
        {QStringLiteral("7 dias"), 24h * 7},
        {QStringLiteral("30 dias"), 24h * 30},
        {QStringLiteral("365 dias"), 24h * 365},
    };
    return spans;
}

SpanChoice::SpanChoice(const CurrentTheme &theme, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)) {
    setAccessibleName(QStringLiteral("Período do gráfico"));
    auto *layout = layouts::borderless(new QHBoxLayout(this));
    layout->setSpacing(2);
    for (int index = 0; index < HistorySpan::all().size(); ++index) {
        const QString label = HistorySpan::all().at(index).label;
        auto *button = new QPushButton(label);
        button->setCheckable(true);
        button->setChecked(index == 0);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(QStringLiteral("Período do gráfico: ") + label);
        // The callback holds the theme by reference, so the theme must outlive it.
        followTheme(button, theme, [button, &theme] { styleSpanButton(button, theme.colours()); });
        m_group->addButton(button, index);
        layout->addWidget(button);
    }
    // idClicked comes from clicks and not from setChecked, so the initial choice of the first span
    // emits nothing.
    connect(m_group, &QButtonGroup::idClicked, this, &SpanChoice::spanChosen);
}

int SpanChoice::chosen() const {
    return m_group->checkedId();
}

} // namespace zelk
