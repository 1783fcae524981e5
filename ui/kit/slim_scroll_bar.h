#pragma once

class QScrollBar;

namespace zelk {

class CurrentTheme;

namespace slim_scroll_bar {

// Draws a vertical scroll bar as a slim handle in the theme's divider colour, with no arrows
// and no track, following the theme as it switches.
void apply(const CurrentTheme &theme, QScrollBar *bar);

} // namespace slim_scroll_bar

} // namespace zelk
