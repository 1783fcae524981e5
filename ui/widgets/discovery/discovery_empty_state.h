#pragma once

#include <QWidget>

class QLabel;

namespace zelk {

class CurrentTheme;

// What the device table shows when there is nothing to list: a Wi-Fi search icon, a line
// that says whether the network or the chosen categories had nothing, and the hint to search;
// after a search that found nothing, why (port taken, no card, probes refused, no answer) and
// what to check.
class DiscoveryEmptyState : public QWidget {
    Q_OBJECT
public:
    static inline const QString nothingOnTheNetwork =
        QStringLiteral("Nenhum dispositivo encontrado na rede local");
    static inline const QString nothingInTheCategories =
        QStringLiteral("Nenhum dispositivo encontrado para as categorias selecionadas");
    static inline const QString hint =
        QStringLiteral("Clique em \"Procurar Dispositivos\" para iniciar a varredura.");

    DiscoveryEmptyState(const CurrentTheme &theme, QWidget *parent = nullptr);

    void setFilterActive(bool active);
    // Replaces the line and the hint; setFilterActive brings back the usual hint.
    void setExplanation(const QString &message, const QString &hintText);

private:
    const CurrentTheme &m_theme;
    QLabel *const m_message;
    QLabel *const m_hint;
};

} // namespace zelk
