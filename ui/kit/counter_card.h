#pragma once

#include <QColor>
#include <QWidget>

namespace zelk {

class CurrentTheme;

// A counter card: an icon on a tinted square, the caption and the number,
// on the card colour with a border. Drawn by itself; a screen reader finds it as static text named
// with both caption and number ("Dispositivos Online: 3").
class CounterCard : public QWidget {
    Q_OBJECT
public:
    CounterCard(const CurrentTheme &theme, const QString &iconName, const QColor &accent, const QString &caption,
                QWidget *parent = nullptr);

    void setValue(int value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    void describe();

    QString m_iconName;
    QColor m_accent;
    QString m_caption;
    int m_value = 0;
};

} // namespace zelk
