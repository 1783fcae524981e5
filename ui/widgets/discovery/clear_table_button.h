#pragma once

#include <QPushButton>

namespace zelk {

// "Limpar Tabela": a flat button with a bin icon and its label in the theme's secondary text
// colour, painted with the colours of the theme in force. Enter presses it like Space.
class ClearTableButton : public QPushButton {
    Q_OBJECT
public:
    static inline const QString label = QStringLiteral("Limpar Tabela");

    explicit ClearTableButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zelk
