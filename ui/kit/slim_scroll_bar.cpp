/*
 * Styles a vertical scroll bar through a style sheet that is rebuilt from the theme's colours
 * whenever the callback given to followTheme runs.
 */
#include "ui/kit/slim_scroll_bar.h"

#include "ui/kit/labels.h"
#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"

#include <QScrollBar>

namespace zelk::slim_scroll_bar {

// The handle is 10 - 2 - 2 = 6 units wide, so a radius of 3 rounds its ends fully.
void apply(const CurrentTheme &theme, QScrollBar *bar) {
    // The callback keeps the pointer and the reference, so bar and theme must still exist whenever
    // it runs.
    followTheme(bar, theme, [bar, &theme] {
        const AppTheme &colours = theme.colours();
        bar->setStyleSheet(
            QStringLiteral(
                "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
                "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                " min-height: 32px; margin: 0 2px; }"
                "QScrollBar::handle:vertical:hover { background: %2; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {"
                " background: none; }")
                .arg(labels::css(colours.divider), labels::css(colours.secondaryText)));
    });
}

} // namespace zelk::slim_scroll_bar
