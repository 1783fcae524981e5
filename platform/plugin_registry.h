#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace zelk::platform {

// Names under which the host registers the platform services and the application finds them.
namespace plugin_names {
inline const QString fileDialogs = QStringLiteral("file_dialogs");
inline const QString screenInfo = QStringLiteral("screen_info");
inline const QString preferences = QStringLiteral("preferences");
inline const QString urlOpener = QStringLiteral("url_opener");
inline const QString windowManager = QStringLiteral("window_manager");
} // namespace plugin_names

// The one place where the host leaves its platform services for the application to pick up.
class PluginRegistry {
public:
    static PluginRegistry &instance();

    void registerPlugin(const QString &name, std::shared_ptr<void> plugin);

    template <typename T> std::shared_ptr<T> find(const QString &name) const {
        return std::static_pointer_cast<T>(findRaw(name));
    }

    QList<QString> names() const;
    void clear();

private:
    std::shared_ptr<void> findRaw(const QString &name) const;

    QList<std::pair<QString, std::shared_ptr<void>>> m_plugins;
};

} // namespace zelk::platform
