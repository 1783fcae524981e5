#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace zelk {

class AppBar;

// The application's one screen: the app bar with the tab switcher and the theme switch, and the
// body showing the discovery tab or the saved devices tab. The discovery tab is built with the
// screen (its socket is bound right after start-up); the saved devices tab at its first showing.
// Both are kept while the other one is shown.
class MainScreen : public QWidget {
    Q_OBJECT
public:
    explicit MainScreen(QWidget *parent = nullptr);

    enum Tab { DiscoveryTab = 0, SavedDevicesTab = 1 };

    // Shows a tab; the tab shown is never stored, so each start shows the discovery tab.
    void showTab(int tab);

    static void showCompactSnackbar(const QString &title, const QString &message,
                                    bool isError = false);

    // Hands address to the default browser, or reports that it cannot be opened while the
    // widget that asked (context) is still shown. An address that is not a plain web address
    // of expectedHost (WebAddress) is not handed over.
    static QCoro::Task<> _openWebPage(QPointer<QWidget> context, QString address,
                                      QString expectedHost);

    // Whether the part of the screen that context stands for is still shown.
    static bool isStillShown(const QPointer<QWidget> &context);

protected:
    void paintEvent(QPaintEvent *event) override;

Q_SIGNALS:
    void currentTabChanged(int tab);

private:
    AppBar *const m_appBar;
    QStackedWidget *const m_pages;
    QWidget *m_discoveryTab = nullptr;
    QWidget *m_savedDevicesTab = nullptr;
    int m_currentTab = DiscoveryTab;
};

} // namespace zelk
