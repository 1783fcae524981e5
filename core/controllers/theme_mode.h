#pragma once

namespace zelk {

// The application's two colour themes.
enum class ThemeMode { Light, Dark };

} // namespace zelk
