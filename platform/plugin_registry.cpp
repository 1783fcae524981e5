/*
 * Keeps the plugins as name and pointer pairs in one process-wide list, searched from the front.
 */
#include "platform/plugin_registry.h"

namespace zelk::platform {

PluginRegistry &PluginRegistry::instance() {
    // Built on the first call; C++ guarantees that this happens once.
    static PluginRegistry registry;
    return registry;
}

void PluginRegistry::registerPlugin(const QString &name, std::shared_ptr<void> plugin) {
    for (auto &entry : m_plugins) {
        if (entry.first == name) {
            // A repeated name replaces the plugin in place, so names stay unique and keep their
            // order.
            entry.second = std::move(plugin);
            return;
        }
    }
    m_plugins.append({name, std::move(plugin)});
}

// find casts this result statically, so its T must be the pointer type used at registration; an
// unknown name gives null.
std::shared_ptr<void> PluginRegistry::findRaw(const QString &name) const {
    for (const auto &entry : m_plugins)
        if (entry.first == name)
            return entry.second;
    return nullptr;
}

QList<QString> PluginRegistry::names() const {
    QList<QString> result;
    for (const auto &entry : m_plugins)
        result.append(entry.first);
    return result;
}

void PluginRegistry::clear() {
    m_plugins.clear();
}

} // namespace zelk::platform
