/*
 * Paints the table's column labels by hand and keeps the section widths in step with
 * device_table_columns. The base class still handles clicks, the sort indicator's state and the
 * loop over sections, which calls paintSection for each visible one. The owner has to call
 * fitSections after a model is set and whenever the width changes.
 */
#include "ui/widgets/discovery/device_table_header.h"

#include "ui/theme/current_theme.h"
#include "ui/widgets/discovery/device_table_columns.h"

#include <QPainter>

namespace zelk {

DeviceTableHeader::DeviceTableHeader(const CurrentTheme &theme, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_theme(theme) {
    setObjectName(QStringLiteral("tableHeader"));
    m_font.setPixelSize(11);
    m_font.setBold(true);
    setSectionResizeMode(QHeaderView::Fixed);
    // A click on a label sorts by that column; the indicator starts off: order of first reply.
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    setSortIndicator(-1, Qt::AscendingOrder);
    setStretchLastSection(false);
    setMinimumSectionSize(0);
    setFocusPolicy(Qt::NoFocus);
}

QSize DeviceTableHeader::sizeHint() const {
    const int height = verticalPadding * 2 + QFontMetrics(m_font).height() + 1; // + divider
    return QSize(QHeaderView::sizeHint().width(), height);
}

// count() is 0 until the header has a model, so a call before that changes nothing.
void DeviceTableHeader::fitSections(int tableWidth) {
    const QList<int> widths = device_table_columns::sectionWidths(tableWidth);
    for (int column = 0; column < widths.size() && column < count(); ++column)
        resizeSection(column, widths.at(column));
}

// The shade goes below the labels and the divider above them. The first painter lives in its own
// block because it must end before the base class opens another on the same viewport.
void DeviceTableHeader::paintEvent(QPaintEvent *event) {
    const AppTheme &theme = m_theme.colours();
    {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), theme.panelShade());
    }
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    painter.fillRect(QRect(0, viewport()->height() - 1, viewport()->width(), 1), theme.divider);
}

void DeviceTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (!model())
        return;
    // The bottom pixel is left out for the divider that paintEvent draws.
    const QRect content =
        device_table_columns::contentRect(logicalIndex, rect.adjusted(0, 0, 0, -1));
    painter->save();
    painter->setFont(m_font);
    painter->setPen(AppTheme::withOpacity(m_theme.colours().text, 0.8));
    QString label = model()->headerData(logicalIndex, orientation()).toString();
    // The base paintSection is not called, so the sort arrow has to be part of the text. An
    // indicator section of -1 matches no column and adds no arrow.
    if (logicalIndex == sortIndicatorSection())
        label += sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral(" ▲")
                                                            : QStringLiteral(" ▼");
    painter->drawText(content, Qt::AlignCenter | Qt::TextSingleLine,
                      QFontMetrics(m_font).elidedText(label, Qt::ElideRight, content.width()));
    painter->restore();
}

} // namespace zelk
