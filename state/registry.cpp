/*
 * Keeps one entry per type. Registering a type again closes the old controller and replaces the
 * entry; a lookup builds on first use and then returns the stored instance.
 */
#include "state/registry.h"

namespace zelk::state {

Registry &Registry::global() {
    static Registry registry;
    return registry;
}

Registry::Entry &Registry::entryFor(std::type_index type) {
    auto &slot = m_entries[type];
    if (slot && slot->controller)
        slot->controller->close();
    slot = std::make_unique<Entry>();
    return *slot;
}

void *Registry::instanceOf(std::type_index type, const char *name) {
    const auto it = m_entries.find(type);
    if (it == m_entries.end())
        throw std::logic_error(std::string("nothing registered for ") + name);
    Entry &entry = *it->second;
    if (!entry.instance) {
        Built built = entry.builder();
        // Stored before init, so an onInit that looks up its own type gets this instance instead
        // of building a second one.
        entry.instance = std::move(built.instance);
        entry.controller = built.controller;
        if (entry.controller)
            entry.controller->init();
    }
    return entry.instance.get();
}

void Registry::removeEntry(std::type_index type) {
    const auto it = m_entries.find(type);
    if (it == m_entries.end())
        return;
    // The entry leaves the map before onClose runs, so a lookup of this type during closing
    // throws; the local pointer keeps the controller alive until then.
    std::unique_ptr<Entry> entry = std::move(it->second);
    m_entries.erase(it);
    if (entry->controller)
        entry->controller->close();
}

void Registry::clear() {
    while (!m_entries.empty())
        removeEntry(m_entries.begin()->first);
}

} // namespace zelk::state
