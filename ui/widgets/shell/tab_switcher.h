#pragma once

#include <QTabBar>

namespace zelk {

class CurrentTheme;

// The two tabs of the app bar ("Encontrar Dispositivos", "Meus Dispositivos") as a page-tab list:
// pills on the panel shade, the current one filled green. Left and Right switch tabs.
class TabSwitcher : public QTabBar {
    Q_OBJECT
public:
    TabSwitcher(const CurrentTheme &theme, QWidget *parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    QRect pillRect(int index) const;
};

} // namespace zelk
