#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace zelk {

// A counter card: an icon on a tinted square, the label and below it the value. Screen
// readers get the label together with the value ("Dispositivos Encontrados: 5").
class StatCard : public QWidget {
    Q_OBJECT
public:
    StatCard(const QString &iconName, const QColor &accent, const QString &label,
             QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString value() const;
    void setValue(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QString m_label;
    QLabel *const m_value;
};

} // namespace zelk
