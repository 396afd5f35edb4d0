#pragma once

#include <QSortFilterProxyModel>

namespace xadrelo::ui {

class PlayerRowsModel;

// A table of players (an event's or a period's) as the user orders and
// narrows it: numbers sort as numbers, names by Portuguese collation, and
// empty cells go last whichever way the column is sorted; the filter keeps
// the players whose name holds the text typed, without regard to case or
// accents, and, when asked, only those the FIDE list in force differs on
// or only those on a norm.
class EventSortFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit EventSortFilterModel(PlayerRowsModel &source, QObject *parent = nullptr);

    void setNameFilter(const QString &text);
    void setOnlyDifferences(bool only);
    // Only the players who made a title norm or can still make one.
    void setOnlyNorms(bool only);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    PlayerRowsModel &source_;
    QString folded_;
    bool onlyDifferences_ = false;
    bool onlyNorms_ = false;
};

} // namespace xadrelo::ui
