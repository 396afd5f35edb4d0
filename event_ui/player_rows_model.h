#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <QString>

#include <cstdint>
#include <optional>

namespace xadrelo::ui {

// A table of players as the sort and filter model reads it: straight from
// the figures, since a QVariant per comparison would cost more than the
// comparison at thousands of players. An event's table and a period's.
class PlayerRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Whether a column sorts by numbers; then its cell as one (nullopt:
    // empty), points in halves and changes in hundredths, which keep the
    // order.
    virtual bool sortsAsNumber(int column) const = 0;
    virtual std::optional<std::int64_t> sortNumber(int row, int column) const = 0;
    // A column of texts: the cell's collation key, nullptr when empty.
    virtual const QCollatorSortKey *sortKey(int row, int column) const = 0;
    // The name folded for a search: lower case, without accents.
    virtual const QString &foldedName(int row) const = 0;
    // Whether the file and the FIDE list in force disagree about the player.
    virtual bool differsFromList(int) const { return false; }
    // Whether the player made a title norm or can still make one.
    virtual bool normInReach(int) const { return false; }

    static QString foldedForSearch(const QString &text);
    // Names, titles and federations in Portuguese order, case aside.
    static QCollator playerCollator();
};

} // namespace xadrelo::ui
