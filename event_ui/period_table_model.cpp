#include "event_ui/period_table_model.h"

#include "event_ui/list_marks.h"

namespace xadrelo::ui {

using xadrelo::event::Cell;
using xadrelo::event::CellKind;
using xadrelo::event::PeriodColumn;
using xadrelo::event::ReportColumn;

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

PeriodTableModel::PeriodTableModel(const xadrelo::event::RatingPeriod &period, QObject *parent)
    : PlayerRowsModel(parent), table_(period)
{
    readRows();
}

void PeriodTableModel::rerate(const std::function<void()> &change)
{
    beginResetModel();
    const xadrelo::event::RatingPeriod &period = table_.period();
    change();
    table_ = xadrelo::event::PeriodReportTable(period);
    readRows();
    endResetModel();
}

void PeriodTableModel::readRows()
{
    const std::size_t events = table_.period().eventCount();
    columns_.clear();
    fileColumns_.clear();
    titles_.clear();
    for (const PeriodColumn &column : xadrelo::event::periodWindowColumns(events))
        if (table_.shows(column.column)) {
            columns_.push_back(column);
            titles_.push_back(titlesOf(column));
        }
    for (const PeriodColumn &column : xadrelo::event::periodFileColumns(events))
        if (table_.shows(column.column))
            fileColumns_.push_back(column);
    folded_.clear();
    for (auto *keys : {&nameKeys_, &titleKeys_, &federationKeys_})
        keys->clear();
    const QCollator collator = playerCollator();
    for (std::size_t row = 0; row < table_.rows(); ++row) {
        const auto text = [&](ReportColumn column) { return cellText(table_.cell(row, column), QLatin1Char(',')); };
        const QString name = text(ReportColumn::Name);
        folded_.push_back(foldedForSearch(name));
        nameKeys_.push_back(collator.sortKey(name));
        titleKeys_.push_back(collator.sortKey(text(ReportColumn::Title)));
        federationKeys_.push_back(collator.sortKey(text(ReportColumn::Federation)));
    }
}

PeriodTableModel::Titles PeriodTableModel::titlesOf(PeriodColumn column) const
{
    const xadrelo::event::PeriodColumnTitles t = table_.titles(column);
    return {fromUtf8(t.screen), fromUtf8(t.file), fromUtf8(t.tooltip), t.numeric};
}

int PeriodTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(table_.rows());
}

int PeriodTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int PeriodTableModel::columnOf(PeriodColumn column) const
{
    for (std::size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c] == column)
            return static_cast<int>(c);
    return -1;
}

QVariant PeriodTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const auto column = static_cast<std::size_t>(index.column());
    const auto row = static_cast<std::size_t>(index.row());
    // Marked as the event window marks them: the player's own columns.
    if (const auto &differences = table_.listDifferences(row); !differences.empty() && !columns_[column].event)
        if (std::optional<QVariant> mark = listMark(role, differences, columns_[column].column,
                                                    cellText(table_.cell(row, columns_[column]), QLatin1Char(','))))
            return *mark;
    switch (role) {
    case Qt::DisplayRole:
        return cellText(table_.cell(row, columns_[column]), QLatin1Char(','));
    case Qt::ToolTipRole:
        // Where the K comes from: the 700 limit counts the games of every
        // event.
        if (columns_[column] == PeriodColumn{ReportColumn::FideK, {}})
            if (const Cell source = table_.cell(row, ReportColumn::KSource); source.kind == CellKind::Text)
                return cellText(source, QLatin1Char(','));
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(titles_[column].numeric ? Qt::AlignRight | Qt::AlignVCenter
                                                           : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant PeriodTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Titles &t = titles_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return t.screen;
    if (role == Qt::ToolTipRole && !t.tooltip.isEmpty())
        return t.tooltip;
    return {};
}

bool PeriodTableModel::sortsAsNumber(int column) const
{
    // A FIDE ID is a number, though shown as the file writes it.
    const PeriodColumn &c = columns_[static_cast<std::size_t>(column)];
    return c.column == ReportColumn::FideId || titles_[static_cast<std::size_t>(column)].numeric;
}

std::optional<std::int64_t> PeriodTableModel::sortNumber(int row, int column) const
{
    const PeriodColumn &c = columns_[static_cast<std::size_t>(column)];
    if (c.column == ReportColumn::FideId) {
        const std::int64_t id = period().players()[static_cast<std::size_t>(row)].fideId;
        return id != 0 ? std::optional<std::int64_t>(id) : std::nullopt;
    }
    const Cell cell = table_.cell(static_cast<std::size_t>(row), c);
    if (cell.kind == CellKind::Empty || cell.kind == CellKind::Text)
        return std::nullopt;
    return cell.number;
}

const QCollatorSortKey *PeriodTableModel::sortKey(int row, int column) const
{
    const PeriodColumn &c = columns_[static_cast<std::size_t>(column)];
    const auto r = static_cast<std::size_t>(row);
    if (table_.cell(r, c).kind == CellKind::Empty)
        return nullptr;
    return c.column == ReportColumn::Title        ? &titleKeys_[r]
           : c.column == ReportColumn::Federation ? &federationKeys_[r]
                                                  : &nameKeys_[r];
}

xadrelo::event::ReportHead PeriodTableModel::reportHead() const
{
    return xadrelo::event::periodHead(period());
}

QString PeriodTableModel::documentTitle() const
{
    return QStringLiteral("Período de rating");
}

std::vector<ReportSource::Column> PeriodTableModel::reportColumns() const
{
    std::vector<Column> columns;
    for (const PeriodColumn &column : fileColumns_) {
        const Titles t = titlesOf(column);
        columns.push_back({t.file, t.screen, t.numeric, column.column == ReportColumn::Name});
    }
    return columns;
}

Cell PeriodTableModel::reportCell(int row, int column) const
{
    return table_.cell(static_cast<std::size_t>(row), fileColumns_[static_cast<std::size_t>(column)]);
}

} // namespace xadrelo::ui
