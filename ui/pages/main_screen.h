#pragma once

#include "ui/pages/web_page_opener.h"

#include <QWidget>

class QStackedWidget;

namespace zelk {

class CurrentTheme;

class AppBar;
class AppContext;

// The application's one screen: the app bar with the tab switcher and the theme switch, and the
// body showing the discovery tab or the saved devices tab. The discovery tab is built with the
// screen (its socket is bound right after start-up); the saved devices tab at its first showing.
// Both are kept while the other one is shown.
//
// While the saved devices tab is shown the equipment controller monitors the equipment (a pass
// at once, then one every check period), as the monitoring schedule decides (which, with the
// background choice in effect, monitors whatever tab is shown). The schedule is told of every
// tab shown, the first showing of the saved devices tab included, even before that showing makes
// the controller: the controller starts monitoring as soon as it is attached to the schedule.
class MainScreen : public QWidget {
    Q_OBJECT
public:
    MainScreen(const CurrentTheme &theme, AppContext &context, QWidget *parent = nullptr);

    enum Tab { DiscoveryTab = 0, SavedDevicesTab = 1 };

    // Shows a tab; the tab shown is never stored, so each start shows the discovery tab.
    void showTab(int tab);

    WebPageOpener &webPages() { return m_webPages; }

protected:
    void paintEvent(QPaintEvent *event) override;

Q_SIGNALS:
    void currentTabChanged(int tab);

private:
    const CurrentTheme &m_theme;

    AppContext &m_context;
    WebPageOpener m_webPages;
    AppBar *const m_appBar;
    QStackedWidget *const m_pages;
    QWidget *m_discoveryTab = nullptr;
    QWidget *m_savedDevicesTab = nullptr;
    int m_currentTab = DiscoveryTab;
};

} // namespace zelk
