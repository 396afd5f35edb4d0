#include "event_ui/event_sort_filter_model.h"

#include "event_ui/player_rows_model.h"

namespace xadrelo::ui {

EventSortFilterModel::EventSortFilterModel(PlayerRowsModel &source, QObject *parent)
    : QSortFilterProxyModel(parent), source_(source)
{
    setSourceModel(&source);
}

void EventSortFilterModel::setNameFilter(const QString &text)
{
    const QString folded = PlayerRowsModel::foldedForSearch(text);
    if (folded == folded_)
        return;
    folded_ = folded;
    invalidateFilter();
}

void EventSortFilterModel::setOnlyDifferences(bool only)
{
    if (only == onlyDifferences_)
        return;
    onlyDifferences_ = only;
    invalidateFilter();
}

void EventSortFilterModel::setOnlyNorms(bool only)
{
    if (only == onlyNorms_)
        return;
    onlyNorms_ = only;
    invalidateFilter();
}

bool EventSortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return (!onlyDifferences_ || source_.differsFromList(sourceRow)) &&
           (!onlyNorms_ || source_.normInReach(sourceRow)) &&
           (folded_.isEmpty() || source_.foldedName(sourceRow).contains(folded_));
}

bool EventSortFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Straight from the figures: a QVariant per comparison would cost more
    // than the comparison at thousands of players.
    const int column = left.column();
    const int a = left.row(), b = right.row();
    // Empty cells last in either order: the view reverses this answer for a
    // descending sort, so it is reversed here first.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    if (source_.sortsAsNumber(column)) {
        const std::optional<std::int64_t> x = source_.sortNumber(a, column), y = source_.sortNumber(b, column);
        if (!x || !y)
            return x.has_value() != y.has_value() && (x.has_value() != descending);
        if (*x != *y)
            return *x < *y;
    } else {
        const QCollatorSortKey *x = source_.sortKey(a, column), *y = source_.sortKey(b, column);
        if (x == nullptr || y == nullptr)
            return (x == nullptr) != (y == nullptr) && ((x != nullptr) != descending);
        if (const int order = x->compare(*y); order != 0)
            return order < 0;
    }
    return descending ? a > b : a < b; // ties keep the starting order either way
}

} // namespace xadrelo::ui
