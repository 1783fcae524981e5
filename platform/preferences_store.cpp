#include "preferences_store.h"

namespace zelk::platform {

PreferencesStore::~PreferencesStore() = default;

} // namespace zelk::platform
