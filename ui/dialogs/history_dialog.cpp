/*
 * Shows one device's connection history: availability per span, a chart of response times and a
 * list of outages, with an export to CSV. The constructor builds a loading, an empty and a report
 * page and then starts loadReport, whose result goes to showReport to fill the widgets and choose
 * the page. Choosing another span runs loadTimes, which fetches only the response times and
 * redraws the chart through showTimes. Both loaders are coroutines that may resume after the
 * dialog is gone, so they test a QPointer to it before they touch a member again.
 */
#include "ui/dialogs/history_dialog.h"

#include "core/history/history_store.h"
#include "core/notifications/notifier.h"
#include "platform/file_dialog_service.h"
#include "ui/dialogs/plain_dialog_title.h"
#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/exclusive_click.h"
#include "ui/kit/fonts.h"
#include "ui/kit/labels.h"
#include "ui/kit/layouts.h"
#include "ui/kit/material_icon.h"
#include "ui/kit/modal_dialogs.h"
#include "ui/kit/modal_layer.h"
#include "ui/kit/slim_scroll_bar.h"
#include "ui/kit/themed_label.h"
#include "ui/theme/current_theme.h"
#include "ui/theme/theme_follower.h"
#include "ui/widgets/history/availability_card.h"
#include "ui/widgets/history/outage_table_model.h"
#include "ui/widgets/history/response_time_chart.h"
#include "ui/widgets/history/span_choice.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int sectionGap = 14;
constexpr int outagesHeight = 118;
constexpr int lengthColumnWidth = 96;

ThemedLabel *heading(const CurrentTheme &theme, const QString &text) {
    return new ThemedLabel(theme, text, 13, QFont::Bold, &ThemedLabel::textColour);
}

ThemedLabel *centredNote(const CurrentTheme &theme, const QString &text, int pixelSize,
                         QFont::Weight weight, ThemedLabel::ColourRole colour) {
    auto *label = new ThemedLabel(theme, text, pixelSize, weight, std::move(colour));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The multi-argument arg fills the five places in one pass, and a place used twice gets the same
// colour both times. The selected row keeps the normal text colour over a green tint of 15
// percent, and focus shows as a thicker border in the ring colour.
void styleTable(QTableView *table, const AppTheme &theme) {
    table->setStyleSheet(
        QStringLiteral("QTableView { background: transparent; color: %1; border: 1px solid %2; "
                       "border-radius: 8px; gridline-color: transparent; font-size: 12px; "
                       "selection-background-color: %3; selection-color: %1; }"
                       "QTableView:focus { border: 2px solid %4; }"
                       "QTableView::item { padding: 0 6px; }"
                       "QHeaderView::section { background: transparent; color: %5; border: none; "
                       "border-bottom: 1px solid %2; padding: 4px 6px; font-size: 11px; "
                       "font-weight: bold; }"
                       "QTableCornerButton::section { background: transparent; border: none; }")
            .arg(labels::css(theme.text), labels::css(theme.divider),
                 labels::css(AppTheme::withOpacity(AppTheme::accentGreen(), 0.15)),
                 labels::css(theme.focusRing()), labels::css(theme.secondaryText)));
}

// Letters and digits of any script, "-" and "_" are kept; each other UTF-16 unit becomes "_".
// "Sala 2/Câmera" gives "historico_Sala_2_Câmera.csv", and a character outside the basic plane,
// being two units, gives two underscores. A name that is blank after trimming gives
// "historico_dispositivo.csv".
QString suggestedFileName(const QString &name) {
    QString safe = name.trimmed();
    for (QChar &c : safe)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    return QStringLiteral("historico_") + (safe.isEmpty() ? QStringLiteral("dispositivo") : safe) +
           QStringLiteral(".csv");
}

platform::FileType csvFileType() {
    return {QStringLiteral("CSV"), {QStringLiteral("csv")}};
}

// Success names just the file, while a failure gives the whole path, since the folder may be the
// cause.
void tellExported(Notifier &notifier, const QString &path, bool written) {
    if (written)
        notifier.show(
            QStringLiteral("Sucesso"),
            QStringLiteral("Histórico exportado para \"%1\".").arg(QFileInfo(path).fileName()),
            false);
    else
        notifier.show(QStringLiteral("Erro"),
                      QStringLiteral("Não foi possível salvar o histórico em \"%1\". "
                                     "Verifique a pasta e o espaço livre.")
                          .arg(path),
                      true);
}

void tellFailed(Notifier &notifier, const std::exception &error) {
    notifier.show(QStringLiteral("Erro"),
                  QStringLiteral("Não foi possível exportar o histórico: ") +
                      QString::fromLocal8Bit(error.what()),
                  true);
}

// Asks for a path and writes the device's history there; tells how it went.
QCoro::Task<> exportHistory(history::HistoryStore &store, platform::FileDialogService &fileDialogs,
                            Notifier &notifier, QString equipmentId, QString name) {
    // An exception from the file dialog or from the store ends in a notice instead of leaving the
    // task. The id and the name are the task's own copies; the three services are references and
    // must outlive it.
    try {
        const std::optional<QString> path =
            co_await fileDialogs.getSavePath(suggestedFileName(name), csvFileType());
        // A cancelled file dialog, seen as no path or an empty one, ends the export without a
        // notice.
        if (!path || path->isEmpty())
            co_return;
        const bool written = co_await store.exportCsv(equipmentId, *path);
        tellExported(notifier, *path, written);
    } catch (const std::exception &error) {
        tellFailed(notifier, error);
    }
}

} // namespace

// The returned layer is already open, while the report may still be loading; reportShown tells
// when the content is ready.
ModalLayer *HistoryDialog::open(const CurrentTheme &theme, QWidget *context, Services services,
                                const QString &equipmentId, const QString &name) {
    auto *content = new HistoryDialog(theme, services.store, equipmentId);
    const QString title = QStringLiteral("Histórico de \"") + name + u'"';
    auto *card = new DialogCard(
        theme, QStringLiteral("history"),
        modal_dialogs::elidedTitle(title, contentWidth - modal_dialogs::titleWidthBesideIcon),
        content, contentWidth);
    showTitleAsPlainText(card);
    auto *exportButton =
        buttons::flat(theme, QStringLiteral("Exportar CSV"), buttons::Ink::Accent, true);
    // Off until there is something to export: reportShown carries true for a shown report and
    // false for the empty page, and feeds setEnabled directly.
    exportButton->setEnabled(false);
    auto *close = buttons::filled(theme, QStringLiteral("Fechar"));
    card->addAction(exportButton);
    card->addAction(close);
    ModalLayer *layer = ModalLayer::open(context, card);
    layer->setDefaultButton(close);
    connect(close, &QPushButton::clicked, layer, &ModalLayer::close);
    connect(content, &HistoryDialog::reportShown, exportButton, &QPushButton::setEnabled);
    // The captures are copies because the click comes after open has returned and its parameters
    // are gone.
    exclusive_click::attach(exportButton, [services, equipmentId, name] {
        return exportHistory(services.store, services.fileDialogs, services.notifier, equipmentId,
                             name);
    });
    return layer;
}

// The order of the pages is fixed: 0 loading, 1 empty, 2 report, the numbers showReport uses. A
// stacked widget starts on the first page added, so the loading note is what shows first.
// loadReport has to come last, as its result is written into widgets that the page functions
// create.
HistoryDialog::HistoryDialog(const CurrentTheme &theme, history::HistoryStore &store,
                             const QString &equipmentId, QWidget *parent)
    : QWidget(parent), m_store(store), m_equipmentId(equipmentId), m_pages(new QStackedWidget) {
    setObjectName(QStringLiteral("historyDialog"));
    m_pages->addWidget(loadingPage(theme));
    m_pages->addWidget(emptyPage(theme));
    m_pages->addWidget(reportPage(theme));
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->addWidget(m_pages);
    loadReport();
}

QWidget *HistoryDialog::loadingPage(const CurrentTheme &theme) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *note = centredNote(theme, QStringLiteral("Carregando…"), 13, QFont::Medium,
                             &ThemedLabel::secondaryTextColour);
    note->setObjectName(QStringLiteral("historyLoading"));
    layout->addWidget(note, 1);
    return page;
}

// The title and the text are kept in members because showReport replaces them when the history
// could not be read.
QWidget *HistoryDialog::emptyPage(const CurrentTheme &theme) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    auto *icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    // A pixmap has its colour baked in, so it has to be drawn anew for another theme, not just
    // restyled.
    followTheme(icon, theme, [icon, &theme] {
        icon->setPixmap(
            material_icon::icon(QStringLiteral("history"), 48,
                                AppTheme::withOpacity(theme.colours().accentText(), 0.6))
                .pixmap(48, 48));
    });
    layout->addWidget(icon);
    m_emptyTitle = centredNote(theme, QStringLiteral("Sem histórico ainda"), 15, QFont::Bold,
                               &ThemedLabel::textColour);
    m_emptyTitle->setObjectName(QStringLiteral("historyEmptyTitle"));
    layout->addWidget(m_emptyTitle);
    m_emptyText = centredNote(theme,
                              QStringLiteral("Os resultados das verificações de conexão deste "
                                             "dispositivo aparecerão aqui."),
                              12, QFont::Normal, &ThemedLabel::secondaryTextColour);
    m_emptyText->setObjectName(QStringLiteral("historyEmptyText"));
    layout->addWidget(m_emptyText);
    layout->addStretch(1);
    return page;
}

// Creates the widgets that showReport and showTimes fill later; until then the page stays hidden
// behind the loading page.
QWidget *HistoryDialog::reportPage(const CurrentTheme &theme) {
    auto *page = new QWidget;
    auto *layout = layouts::borderless(new QVBoxLayout(page));
    layout->setSpacing(6);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(8);
    // The cards are appended in the order of HistorySpan::all(), and showReport fills them by
    // position with day, week, month and year. The two orders have to match, and there must be at
    // least four spans.
    for (const HistorySpan &span : HistorySpan::all()) {
        auto *card = new AvailabilityCard(theme, span.lastLabel());
        m_availability.append(card);
        cards->addWidget(card, 1);
    }
    layout->addLayout(cards);
    // A spacer adds to the layout's own spacing of 6, so 14 - 6 = 8 more makes the full section
    // gap of 14.
    layout->addSpacing(sectionGap - 6);

    auto *chartHeader = new QHBoxLayout;
    chartHeader->addWidget(heading(theme, QStringLiteral("Tempo de resposta")));
    chartHeader->addStretch(1);
    m_spanChoice = new SpanChoice(theme);
    chartHeader->addWidget(m_spanChoice);
    layout->addLayout(chartHeader);
    m_chart = new ResponseTimeChart(theme);
    layout->addWidget(m_chart);
    m_chartFigures =
        new ThemedLabel(theme, QString(), 11, QFont::Normal, &ThemedLabel::secondaryTextColour);
    m_chartFigures->setAlignment(Qt::AlignRight);
    layout->addWidget(m_chartFigures);
    // The signal carries an index into HistorySpan::all(), which loadTimes and showTimes use
    // unchecked, so SpanChoice must number its choices the same way.
    connect(m_spanChoice, &SpanChoice::spanChosen, this, [this](int span) { loadTimes(span); });

    layout->addSpacing(sectionGap - 6);
    layout->addWidget(heading(theme, QStringLiteral("Quedas no último ano")));
    layout->addWidget(outagesList(theme));
    return page;
}

// Builds the outage table and, as its alternative, a note for a year without outages. The model is
// parented to the dialog because setModel does not take ownership.
QWidget *HistoryDialog::outagesList(const CurrentTheme &theme) {
    m_outages = new OutageTableModel(this);
    m_outagesTable = new QTableView;
    m_outagesTable->setObjectName(QStringLiteral("historyOutages"));
    m_outagesTable->setAccessibleName(QStringLiteral("Quedas no último ano"));
    m_outagesTable->setModel(m_outages);
    m_outagesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_outagesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outagesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control; the arrows move between its rows.
    m_outagesTable->setTabKeyNavigation(false);
    m_outagesTable->setShowGrid(false);
    // Without wrapping, each row stays one line and fits the fixed row height of 24.
    m_outagesTable->setWordWrap(false);
    m_outagesTable->verticalHeader()->hide();
    m_outagesTable->verticalHeader()->setDefaultSectionSize(24);
    m_outagesTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    slim_scroll_bar::apply(theme, m_outagesTable->verticalScrollBar());
    m_outagesTable->viewport()->setAutoFillBackground(false);
    // Fixed widths from the longest date: sizing to the contents would read every row.
    QHeaderView *header = m_outagesTable->horizontalHeader();
    header->setHighlightSections(false);
    // The sample is measured in the 12 pixel size that the style sheet sets for the table. The
    // extra 20 covers the item padding of 6 on either side, with 8 to spare.
    const int dateWidth =
        QFontMetrics(fonts::sized(12)).horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) +
        20;
    header->resizeSection(OutageTableModel::StartColumn, dateWidth);
    header->resizeSection(OutageTableModel::EndColumn, dateWidth);
    header->resizeSection(OutageTableModel::LengthColumn, lengthColumnWidth);
    header->setStretchLastSection(true);
    followTheme(m_outagesTable, theme,
                [table = m_outagesTable, &theme] { styleTable(table, theme.colours()); });

    // Page 0 is the table and page 1 the note, as showReport expects. The fixed height keeps the
    // dialog from changing size with the page.
    m_outagesPages = new QStackedWidget;
    m_outagesPages->setFixedHeight(outagesHeight);
    m_outagesPages->addWidget(m_outagesTable);
    auto *none = new ThemedLabel(theme, QStringLiteral("Nenhuma queda registrada no último ano."),
                                 12, QFont::Normal, &ThemedLabel::secondaryTextColour);
    none->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_outagesPages->addWidget(none);
    return m_outagesPages;
}

// The constructor starts this and does not wait for it. The first span's length is passed along,
// so the report brings the response times for the span shown first and no second request is
// needed.
QCoro::Task<> HistoryDialog::loadReport() {
    const QPointer<HistoryDialog> self(this);
    history::DeviceReport report;
    try {
        report = co_await m_store.deviceReport(m_equipmentId, HistorySpan::all().first().length);
    } catch (const std::exception &) {
        // A failed load goes on with a default report, so it passes through showReport like any
        // other result.
        report = {};
    }
    // Tested after the try block, so it covers both the normal and the failed return. Until this
    // point nothing after the wait may use a member.
    if (!self)
        co_return;
    showReport(report);
}

// Fills the page and switches to it last, so half-filled widgets are not shown.
void HistoryDialog::showReport(const history::DeviceReport &report) {
    // This only prepares the texts of the empty page. Whether that page appears depends on known
    // alone, tested next.
    if (report.unreadable) {
        m_emptyTitle->setText(QStringLiteral("Não foi possível ler o histórico"));
        m_emptyText->setText(*report.unreadable);
    }
    if (!report.known) {
        m_pages->setCurrentIndex(1);
        Q_EMIT reportShown(false);
        return;
    }
    const std::array spans{report.lastDay, report.lastWeek, report.lastMonth, report.lastYear};
    for (std::size_t i = 0; i < spans.size(); ++i)
        m_availability.at(qsizetype(i))->showAvailability(spans.at(i));
    m_outages->setOutages(report.outages);
    m_outagesPages->setCurrentIndex(report.outages.isEmpty() ? 1 : 0);
    // The times that came with the report count as request 1, so the next call of loadTimes
    // becomes request 2.
    m_timesRequest = 1;
    // The report's own time is used, not the current clock, so the chart's range ends where the
    // data does.
    showTimes(report.responseTimes, report.nowMs, 0);
    m_pages->setCurrentIndex(2);
    Q_EMIT reportShown(true);
}

// Requests are numbered because answers can arrive out of order. If one span is chosen as request
// 2 and another as request 3 before the first answer is in, answer 2 finds m_timesRequest at 3 and
// is dropped, whichever comes first.
QCoro::Task<> HistoryDialog::loadTimes(int span) {
    const QPointer<HistoryDialog> self(this);
    const int request = ++m_timesRequest;
    // Read once, before the wait, so the query and the chart cover the same range however long the
    // answer takes. The span's length is subtracted from it and so has to count milliseconds.
    const qint64 nowMs = m_store.now();
    QList<history::ResponseBucket> buckets;
    try {
        buckets = co_await m_store.responseTimes(
            m_equipmentId, nowMs - HistorySpan::all().at(span).length.count(), nowMs);
    } catch (const std::exception &) {
        // A failed query is drawn as a span without data, which also clears the previous span's
        // curve.
        buckets = {};
    }
    // self has to be tested first: m_timesRequest is a member and can be read only while the
    // dialog exists.
    if (!self || request != m_timesRequest)
        co_return;
    showTimes(buckets, nowMs, span);
}

// Used for the first times from the report and for each later choice of span, so the chart, the
// line of figures and its accessible name change together.
void HistoryDialog::showTimes(const QList<history::ResponseBucket> &buckets, qint64 nowMs,
                              int span) {
    const HistorySpan &chosen = HistorySpan::all().at(span);
    m_chart->showTimes(buckets, nowMs - chosen.length.count(), nowMs, chosen.lastLabel());
    // The figures are the chart's own, so they have to be read after it has been given the new
    // buckets.
    const QString figures = m_chart->figures();
    m_chartFigures->setText(chosen.lastLabel() + QStringLiteral(": ") + figures);
    // A screen reader meets this line apart from the chart's heading, so the accessible name
    // repeats what the figures are about.
    m_chartFigures->setAccessibleName(QStringLiteral("Tempo de resposta, ") +
                                      chosen.lastLabel().toLower() + QStringLiteral(": ") +
                                      figures);
    Q_EMIT timesShown();
}

} // namespace zelk
