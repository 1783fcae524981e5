#pragma once

#include "ui/widgets/shell/bar_button.h"

class QLabel;

namespace zelk {

class CurrentTheme;

class ThemedIcon;

// The category filter button of the discovery control bar: a funnel and "Filtrar" while no
// category is chosen; a green funnel and a badge with the number of chosen categories
// otherwise. Its accessible name says how many are chosen.
class CategoryFilterButton : public BarButton {
    Q_OBJECT
public:
    static inline const QString label = QStringLiteral("Filtrar");

    CategoryFilterButton(const CurrentTheme &theme, QWidget *parent = nullptr);

    void setSelectedCount(int count);
    int selectedCount() const { return m_selectedCount; }

protected:
    QColor fill() const override;
    QColor border() const override;
    qreal borderWidth() const override;

private:
    bool isActive() const { return m_selectedCount > 0; }

    ThemedIcon *const m_funnel;
    QLabel *const m_label;
    QLabel *const m_badge;
    int m_selectedCount = -1;
};

} // namespace zelk
