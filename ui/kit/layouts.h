#pragma once

// Layouts of the screens.
namespace zelk::layouts {

// The layout without margins: its items reach the edges of what it lays out.
template <typename Layout> Layout *borderless(Layout *layout) {
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace zelk::layouts
