#pragma once

namespace zelk::platform {
class PreferencesStore;
}

namespace zelk {

class Notifier;

// The store starts with empty preferences when its file did not read; this tells the user so,
// naming the copy of the original bytes, or why the file was left as it is. Shown once, at
// start-up.
namespace preferences_notice {
void showLoadProblem(const platform::PreferencesStore &preferences, Notifier &notifier);
}

} // namespace zelk
