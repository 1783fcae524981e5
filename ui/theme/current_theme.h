#pragma once

#include "ui/theme/app_theme.h"

#include <QObject>

namespace zelk {

// The theme the screens show, handed to every widget that paints or styles with it. The
// application root owns it and switches it after changing the application palette. Qt does not
// deliver the palette change to widgets that carry a palette or a style sheet of their own, so
// widgets that restyle themselves listen to switched (see followTheme).
class CurrentTheme : public QObject {
    Q_OBJECT
public:
    explicit CurrentTheme(ThemeMode mode = ThemeMode::Dark, QObject *parent = nullptr);

    const AppTheme &colours() const { return AppTheme::forMode(m_mode); }
    ThemeMode mode() const { return m_mode; }
    void switchTo(ThemeMode mode);

Q_SIGNALS:
    void switched();

private:
    ThemeMode m_mode;
};

} // namespace zelk
