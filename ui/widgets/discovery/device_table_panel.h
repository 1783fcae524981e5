#pragma once

#include "core/domain/entities/device.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace zelk {

class CurrentTheme;

class ClippedCard;
class DeviceController;
class DeviceListExporter;
class DeviceTableView;
class DiscoveryEmptyState;

// The lower part of the discovery page: the card with the table of the devices that pass the
// category filter and the search text (or the empty state when there is nothing to list and
// no search runs), and below it the search field, "Procurar em outra rede", "Exportar lista" and
// "Limpar Tabela". It asks the page for what opens elsewhere: a row's web page, the information
// and add-discovered dialogs of its menu, the routed search.
//
// The table is made when it is first shown or asked for: at start-up the card shows the empty
// state, and the window comes up sooner without an item view that nobody sees yet.
class DeviceTablePanel : public QWidget {
    Q_OBJECT
public:
    DeviceTablePanel(const CurrentTheme &theme, DeviceController &controller,
                     DeviceListExporter &exporter, QWidget *parent = nullptr);

    // The table, made now if it was not made before.
    DeviceTableView *table();
    // Puts the table right after predecessor in the keyboard focus chain, now or once made.
    void placeTableAfter(QWidget *predecessor);
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *otherNetworkButton() const { return m_otherNetwork; }
    // Shows the table (as a search does) and gives it the keyboard focus.
    void focusTable();

    static inline const QString otherNetworkText = QStringLiteral("Procurar em outra rede");

Q_SIGNALS:
    // The table holds the keyboard focus and is about to give way to the empty state.
    void focusedTableHiding();
    void webPageRequested(const zelk::Device &device);
    void infoRequested(const zelk::Device &device);
    void addRequested(const zelk::Device &device);
    void otherNetworkRequested();

private:
    const CurrentTheme &m_theme;
    void updateShownPage();
    void makeTable();
    void showRowMenu(const Device &device, const QPoint &globalPos);
    void showExportMenu();

    DeviceController &m_controller;
    DeviceListExporter &m_exporter;
    ClippedCard *const m_card;
    DiscoveryEmptyState *const m_emptyState;
    QStackedLayout *const m_pages;
    QPushButton *const m_clear;
    QLineEdit *const m_search;
    QPushButton *const m_export;
    QPushButton *const m_otherNetwork;
    DeviceTableView *m_table = nullptr;
    QPointer<QWidget> m_tableTabPredecessor;
};

} // namespace zelk
