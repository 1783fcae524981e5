#pragma once

#include <QWidget>

namespace zelk {

class CurrentTheme;

class CategoryFilterButton;
class DeviceController;
class SearchButton;
class CounterCard;
class WarningIndicator;

// The top line of the discovery page, left to right: the found-devices counter, the zeroed-MAC
// and IP-conflict warnings in the middle, the category filter and the search button. It
// follows the controller's properties and calls its operations. When the warnings do not fit
// beside the other items (a narrow window, long counts), they move to a second line below,
// so that they are always readable in full.
class DiscoveryControlBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int filterToSearchGap = 12;
    static constexpr int lineGap = 8;
    static constexpr int filterMenuOffset = 52;

    DiscoveryControlBar(const CurrentTheme &theme, DeviceController &controller,
                        QWidget *parent = nullptr);

    SearchButton *searchButton() const { return m_search; }

    // One line, or two when the warnings go below.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The search button holds the keyboard focus and is about to be disabled for a run.
    void searchButtonDisabling();
    // The run has ended and the search button can be used again.
    void searchButtonEnabled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    const CurrentTheme &m_theme;
    void showScanning(bool scanning);
    void showFilterMenu();
    void relayout();
    void arrange();
    int firstLineHeight() const;
    int fixedItemsWidth() const;
    int warningsWidth() const;
    bool fitsOnOneLine(int width) const;
    static QSize sizeOf(const QWidget *item);

    DeviceController &m_controller;
    CounterCard *const m_found;
    WarningIndicator *const m_zeroMac;
    WarningIndicator *const m_ipConflict;
    WarningIndicator *const m_listFull;
    CategoryFilterButton *const m_filter;
    SearchButton *const m_search;
    bool m_warningsWrapped = false;
};

} // namespace zelk
