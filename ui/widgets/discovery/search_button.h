#pragma once

#include "ui/widgets/shell/bar_button.h"

class QLabel;

namespace zelk {

class CurrentTheme;

class ProgressSpinner;

// The button that starts a search: a magnifier and "Procurar Dispositivos"; while a search
// runs, a spinner and "Escaneando...", disabled.
class SearchButton : public BarButton {
    Q_OBJECT
public:
    static inline const QString idleLabel = QStringLiteral("Procurar Dispositivos");
    static inline const QString scanningLabel = QStringLiteral("Escaneando...");

    SearchButton(const CurrentTheme &theme, QWidget *parent = nullptr);

    void setScanning(bool scanning);

protected:
    QColor fill() const override;
    QColor innerFocusLine() const override;

private:
    QLabel *const m_magnifier;
    ProgressSpinner *const m_spinner;
    QLabel *const m_label;
};

} // namespace zelk
