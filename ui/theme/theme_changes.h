#pragma once

#include <QObject>

namespace zelk {

// Announces a switch of AppTheme::current(). Qt does not deliver the application's palette
// change to widgets that carry a palette or a style sheet of their own, so widgets that restyle
// themselves listen here (see followTheme).
class ThemeChanges : public QObject {
    Q_OBJECT
public:
    static ThemeChanges &instance();

Q_SIGNALS:
    void switched();

private:
    ThemeChanges() = default;
};

} // namespace zelk
