#pragma once

#include "state/controller.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace zelk::state {

// Process-wide registry of shared objects, looked up by type. An entry is either a ready
// instance or a builder that runs at the first lookup; afterwards the same instance is handed
// out. A controller's onInit runs right after it is built (or put), before the lookup returns.
class Registry {
public:
    static Registry &global();

    template <typename T> void put(std::shared_ptr<T> instance) {
        auto &entry = entryFor(typeid(T));
        entry.instance = instance;
        entry.controller = controllerOf(instance.get());
        if (entry.controller)
            entry.controller->init();
    }

    template <typename T> void lazyPut(std::function<std::shared_ptr<T>()> builder) {
        auto &entry = entryFor(typeid(T));
        entry.builder = [builder]() -> Built {
            std::shared_ptr<T> made = builder();
            return {made, controllerOf(made.get())};
        };
    }

    template <typename T> T &find() {
        return *static_cast<T *>(instanceOf(typeid(T), typeid(T).name()));
    }

    template <typename T> bool isRegistered() const { return m_entries.contains(typeid(T)); }

    template <typename T> bool isBuilt() const {
        const auto it = m_entries.find(typeid(T));
        return it != m_entries.end() && it->second->instance != nullptr;
    }

    // Disposes of the entry: a built controller gets its onClose.
    template <typename T> void remove() { removeEntry(typeid(T)); }

    // Disposes of every entry (tests start from an empty registry).
    void clear();

private:
    struct Built {
        std::shared_ptr<void> instance;
        Controller *controller;
    };
    struct Entry {
        std::function<Built()> builder;
        std::shared_ptr<void> instance;
        Controller *controller = nullptr;
    };

    template <typename T> static Controller *controllerOf(T *object) {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<Controller *>(object);
        else
            return nullptr;
    }

    Entry &entryFor(std::type_index type);
    void *instanceOf(std::type_index type, const char *name);
    void removeEntry(std::type_index type);

    std::unordered_map<std::type_index, std::unique_ptr<Entry>> m_entries;
};

} // namespace zelk::state
