#pragma once

#include "ui/kit/themed_label.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace zelk {

class CurrentTheme;

// One warning of the discovery control bar: an icon and two lines, the title ("Atenção") and
// the count followed by what it counts ("2 MAC(s) zerado(s)"), in a box bordered in the
// accent colour. Hidden while the count is 0.
class WarningIndicator : public QWidget {
    Q_OBJECT
public:
    WarningIndicator(const CurrentTheme &theme, const QString &iconName, const QColor &accent,
                     ThemedLabel::ColourRole titleColour, const QString &title,
                     const QString &countSuffix, QWidget *parent = nullptr);

    void setCount(int count);
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    const QColor m_accent;
    const QString m_title;
    const QString m_countSuffix;
    QLabel *const m_message;
};

} // namespace zelk
