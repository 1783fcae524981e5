/*
 * Turns a list of outage records into table cells, column headings and spoken sentences.
 * setOutages replaces the whole list; after that a view pulls each cell through data(), which
 * picks the record by row and hands it to cellText or sentence. Both build on the same end and
 * address helpers, so the table and the screen reader use the same words.
 */
#include "ui/widgets/history/outage_table_model.h"

#include "ui/widgets/history/history_texts.h"

namespace zelk {

namespace {

QString columnTitle(int column) {
    switch (column) {
    case OutageTableModel::StartColumn:
        return QStringLiteral("Início");
    case OutageTableModel::EndColumn:
        return QStringLiteral("Fim");
    case OutageTableModel::LengthColumn:
        return QStringLiteral("Duração");
    case OutageTableModel::AddressColumn:
        return QStringLiteral("Endereço");
    default:
        return {};
    }
}

// An ongoing outage is tested first, so its endMs is not read. One with endedUnchecked set reads
// like "12/05/2025 14:52:07 (última verificação)".
QString endText(const history::Outage &outage) {
    if (outage.ongoing)
        return QStringLiteral("em andamento");
    const QString end = history_texts::dateTimeText(outage.endMs);
    return outage.endedUnchecked ? end + QStringLiteral(" (última verificação)") : end;
}

QString addressText(const history::Outage &outage) {
    return outage.address.isEmpty() ? QStringLiteral("---") : outage.address;
}

} // namespace

OutageTableModel::OutageTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void OutageTableModel::setOutages(const QList<history::Outage> &outages) {
    // The reset brackets the swap, so attached views drop their old indexes instead of asking for
    // rows that may be gone.
    beginResetModel();
    m_outages = outages;
    endResetModel();
}

int OutageTableModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_outages.size());
}

int OutageTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString OutageTableModel::cellText(const history::Outage &outage, int column) {
    switch (column) {
    case StartColumn:
        return history_texts::dateTimeText(outage.startMs);
    case EndColumn:
        return endText(outage);
    case LengthColumn:
        return history_texts::lengthText(outage.length()) +
               (outage.ongoing ? QStringLiteral(" até agora") : QString());
    case AddressColumn:
        return addressText(outage);
    default:
        return {};
    }
}

QString OutageTableModel::sentence(const history::Outage &outage) {
    QString text = QStringLiteral("Queda de ") + cellText(outage, LengthColumn) +
                   QStringLiteral(", de ") + history_texts::dateTimeText(outage.startMs);
    text += outage.ongoing ? QStringLiteral(", em andamento")
                           : QStringLiteral(" até ") + endText(outage);
    return text + QStringLiteral(", em ") + addressText(outage);
}

QVariant OutageTableModel::data(const QModelIndex &index, int role) const {
    // Rejects an index outside the current rows and columns or with a parent, so the at() below
    // stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const history::Outage &outage = m_outages.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(outage, index.column());
    case Qt::AccessibleTextRole:
        return index.column() == StartColumn ? sentence(outage)
                                             : columnTitle(index.column()) + QStringLiteral(": ") +
                                                   cellText(outage, index.column());
    case Qt::ToolTipRole:
        return sentence(outage);
    default:
        return {};
    }
}

QVariant OutageTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return columnTitle(section);
}

} // namespace zelk
