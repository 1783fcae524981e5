#pragma once

namespace zelk {

// The store starts with empty preferences when its file did not read; this tells the user so,
// naming the copy of the original bytes, or why the file was left as it is. Shown once, at
// start-up.
class PreferencesNotice {
public:
    static void showLoadProblem();
};

} // namespace zelk
