#include "event_ui/event_table_model.h"

#include "arith/fide_rating.h"
#include "event/texts.h"
#include "event_ui/list_marks.h"

#include <QCollator>

#include <algorithm>

namespace xadrelo::ui {

using xadrelo::event::CellKind;
using xadrelo::event::PlayerFigures;
using xadrelo::event::ReportColumn;

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Where the K comes from: the list, the rule, or typed by the user for the
// player (F2) or for everyone.
QString kReasonText(const PlayerFigures &p, std::optional<std::int32_t> forPlayer,
                    std::optional<std::int32_t> forEveryone)
{
    if (p.fideKReason == xadrelo::FideKReason::Given)
        return fromUtf8(xadrelo::event::givenKText(forPlayer.has_value()));
    const QString text = fromUtf8(xadrelo::event::kSourceText(p.fideKReason, p.fideK));
    if (p.fideKReason == xadrelo::FideKReason::Limited && (forPlayer || forEveryone))
        return QStringLiteral("%1 (pedido: %2, %3)")
            .arg(text)
            .arg(forPlayer ? *forPlayer : *forEveryone)
            .arg(fromUtf8(xadrelo::event::givenKText(forPlayer.has_value())));
    return text;
}

bool numeric(ReportColumn column)
{
    return xadrelo::event::titlesOf(column).numeric;
}

} // namespace

EventTableModel::EventTableModel(xadrelo::event::EventRatings &ratings, QObject *parent)
    : PlayerRowsModel(parent), ratings_(&ratings), table_(ratings)
{
    readRows();
}

void EventTableModel::readRows()
{
    // The columns, and the title and federation (the list's where it
    // decides) kept for sorting and filtering, follow the list: they are
    // read again with another.
    chooseColumns();
    fileColumns_.clear();
    for (const ReportColumn column : xadrelo::event::kFileColumns)
        if (table_.shows(column))
            fileColumns_.push_back(column);
    for (auto *texts : {&names_, &titles_, &federations_, &folded_})
        texts->clear();
    for (auto *keys : {&nameKeys_, &titleKeys_, &federationKeys_, &normKeys_})
        keys->clear();
    norms_.clear(); // the list's figures are counted again
    inReach_.clear();
    const QCollator collator = playerCollator();
    const auto &players = ratings_->event().players;
    for (std::size_t r = 0; r < players.size(); ++r) {
        names_.push_back(fromUtf8(players[r].name));
        titles_.push_back(fromUtf8(xadrelo::event::titleText(ratings_->title(r))));
        federations_.push_back(fromUtf8(ratings_->federation(r)));
        folded_.push_back(foldedForSearch(names_.back()));
        nameKeys_.push_back(collator.sortKey(names_.back()));
        titleKeys_.push_back(collator.sortKey(titles_.back()));
        federationKeys_.push_back(collator.sortKey(federations_.back()));
    }
}

int EventTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

int EventTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

void EventTableModel::chooseColumns()
{
    columns_.clear();
    for (const ReportColumn column : xadrelo::event::kWindowColumns)
        if (table_.shows(column))
            columns_.push_back(column);
}

int EventTableModel::columnOf(ReportColumn column) const
{
    const auto found = std::find(columns_.begin(), columns_.end(), column);
    return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

std::optional<std::int64_t> EventTableModel::cellNumber(int row, ReportColumn column) const
{
    const xadrelo::event::Cell cell = table_.cell(static_cast<std::size_t>(row), column);
    if (cell.kind == CellKind::Empty || cell.kind == CellKind::Text)
        return std::nullopt;
    return cell.number; // points in halves, changes in hundredths: the order is the same
}

QString EventTableModel::cellText(int row, ReportColumn column, QChar decimalPoint) const
{
    const auto r = static_cast<std::size_t>(row);
    switch (column) { // the texts the model keeps for sorting and filtering
    case ReportColumn::Name:
        return names_[r];
    case ReportColumn::Title:
        return titles_[r];
    case ReportColumn::Federation:
        return federations_[r];
    case ReportColumn::Norms:
        return norms_.empty() ? QString() : norms_[r];
    default:
        break;
    }
    return ui::cellText(table_.cell(r, column), decimalPoint);
}

bool EventTableModel::sortsAsNumber(int column) const
{
    return numeric(columns_[static_cast<std::size_t>(column)]);
}

const QCollatorSortKey *EventTableModel::sortKey(int row, int column) const
{
    const auto r = static_cast<std::size_t>(row);
    const ReportColumn c = columns_[static_cast<std::size_t>(column)];
    if (c == ReportColumn::Norms)
        return norms_.empty() || norms_[r].isEmpty() ? nullptr : &normKeys_[r];
    const bool title = c == ReportColumn::Title, federation = c == ReportColumn::Federation;
    if ((title ? titles_[r] : federation ? federations_[r] : names_[r]).isEmpty())
        return nullptr;
    return title ? &titleKeys_[r] : federation ? &federationKeys_[r] : &nameKeys_[r];
}

QVariant EventTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const ReportColumn column = columns_[static_cast<std::size_t>(index.column())];
    const auto r = static_cast<std::size_t>(row);
    const PlayerFigures &p = ratings_->figures(r);
    if (const auto &differences = ratings_->listDifferences(r); !differences.empty())
        if (std::optional<QVariant> mark = listMark(role, differences, column, cellText(row, column, QLatin1Char(','))))
            return *mark;
    switch (role) {
    case Qt::DisplayRole:
        if (column == ReportColumn::FideK && p.fideKReason == xadrelo::FideKReason::Limited && p.fideRated)
            return QStringLiteral("%1 (limitado)").arg(p.fideK);
        return cellText(row, column, QLatin1Char(','));
    case Qt::EditRole:
        if (column == ReportColumn::FideK)
            return ratings_->playerK(r).value_or(p.fideK);
        return cellText(row, column, QLatin1Char(','));
    case SortRole:
        if (!numeric(column))
            return cellText(row, column, QLatin1Char(','));
        if (const auto value = cellNumber(row, column))
            return QVariant::fromValue(*value);
        return {};
    case Qt::ToolTipRole:
        if (column == ReportColumn::FirstRating) {
            const QString note = QString::fromUtf8(xadrelo::event::firstRatingNoteText(p.performance.note));
            return note.isEmpty() ? QVariant() : QVariant(note);
        }
        if (column == ReportColumn::FideK && p.fideRated)
            return QStringLiteral("K %1: %2")
                .arg(p.fideK)
                .arg(kReasonText(p, ratings_->playerK(r), ratings_->everyoneK()));
        if (column == ReportColumn::Norms) {
            const QString whole = cellText(row, column, QLatin1Char(',')); // where the column is narrow
            return whole.isEmpty() ? QVariant() : QVariant(whole);
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(numeric(column) ? Qt::AlignRight | Qt::AlignVCenter
                                                   : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const xadrelo::event::ColumnTitles &c = xadrelo::event::titlesOf(columns_[static_cast<std::size_t>(section)]);
    if (role == Qt::DisplayRole)
        return fromUtf8(c.screen);
    if (role == Qt::ToolTipRole && !c.tooltip.empty())
        return fromUtf8(c.tooltip);
    return {};
}

Qt::ItemFlags EventTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && columns_[static_cast<std::size_t>(index.column())] == ReportColumn::FideK &&
        ratings_->figures(static_cast<std::size_t>(index.row())).fideRated)
        f |= Qt::ItemIsEditable;
    return f;
}

bool EventTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    std::optional<std::int32_t> k;
    if (!value.isNull() && !value.toString().trimmed().isEmpty()) {
        bool ok = false;
        const int asked = value.toString().trimmed().toInt(&ok);
        if (!ok || asked < 1 || asked > 700)
            return false;
        k = asked;
    }
    ratings_->setPlayerK(static_cast<std::size_t>(index.row()), k);
    announceFideChanged(index.row(), index.row());
    return true;
}

void EventTableModel::setEveryoneK(std::optional<std::int32_t> k)
{
    ratings_->setEveryoneK(k);
    if (rowCount() > 0)
        announceFideChanged(0, rowCount() - 1);
}

void EventTableModel::setList(const xadrelo::lists::PlayerList *list)
{
    // A reset: the "Na lista" column comes or goes with the list.
    beginResetModel();
    ratings_->setList(list);
    table_.listChanged();
    readRows();
    endResetModel();
}

void EventTableModel::setNorms(std::vector<std::string> texts, std::vector<bool> inReach)
{
    norms_.clear();
    normKeys_.clear();
    const QCollator collator = playerCollator();
    for (const std::string &text : texts) {
        norms_.push_back(fromUtf8(text));
        normKeys_.push_back(collator.sortKey(norms_.back()));
    }
    inReach_ = std::move(inReach);
    table_.setNormTexts(std::move(texts));
    const int column = columnOf(ReportColumn::Norms);
    if (rowCount() > 0 && column >= 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void EventTableModel::setRating(std::optional<xadrelo::event::RatingType> type, bool fileRatings)
{
    beginResetModel();
    if (type != (ratings_->ratingTypeGiven() ? std::optional(ratings_->ratingType()) : std::nullopt))
        ratings_->setRatingType(type);
    if (fileRatings != ratings_->fileRatings())
        ratings_->setFileRatings(fileRatings);
    table_.listChanged();
    readRows();
    endResetModel();
}

void EventTableModel::announceFideChanged(int first, int last)
{
    // The K, the change and the new rating by FIDE's rule, side by side.
    emit dataChanged(index(first, columnOf(ReportColumn::FideK)), index(last, columnOf(ReportColumn::FideNewRating)));
}

xadrelo::event::ReportHead EventTableModel::reportHead() const
{
    return xadrelo::event::eventHead(*ratings_);
}

QString EventTableModel::documentTitle() const
{
    const std::string &name = ratings_->event().name;
    return name.empty() ? QStringLiteral("Xadrelo") : QString::fromStdString(name);
}

std::vector<ReportSource::Column> EventTableModel::reportColumns() const
{
    std::vector<Column> columns;
    for (const ReportColumn column : fileColumns_) {
        const xadrelo::event::ColumnTitles &t = xadrelo::event::titlesOf(column);
        columns.push_back({fromUtf8(t.file), fromUtf8(t.screen), t.numeric, column == ReportColumn::Name});
    }
    return columns;
}

xadrelo::event::Cell EventTableModel::reportCell(int row, int column) const
{
    return table_.cell(static_cast<std::size_t>(row), fileColumns_[static_cast<std::size_t>(column)]);
}

} // namespace xadrelo::ui
