#pragma once

#include <QPushButton>

namespace zelk {

class CurrentTheme;

// "Limpar Tabela": a flat button with a bin icon and its label in the theme's secondary text
// colour, painted with the colours of the theme in force. Enter presses it like Space.
class ClearTableButton : public QPushButton {
    Q_OBJECT
public:
    static inline const QString label = QStringLiteral("Limpar Tabela");

    ClearTableButton(const CurrentTheme &theme, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
};

} // namespace zelk
