#pragma once

#include "event/event_ratings.h"
#include "event/report_table.h"
#include "event_ui/player_rows_model.h"
#include "event_ui/report_source.h"

#include <QCollatorSortKey>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xadrelo::ui {

// Every player of an event and their figures, one row each, in starting-rank
// order. The figures are the library's, read where they lie; only the K
// column is editable, and an edit recomputes that player's FIDE figures.
// The event's reports read it too, in the columns of event::kFileColumns.
class EventTableModel : public PlayerRowsModel, public ReportSource {
    Q_OBJECT

public:
    // The number of a cell, for sorting; nullopt for an empty cell. Names,
    // titles and federations sort by their collation keys instead.
    static constexpr int SortRole = Qt::UserRole;

    // ratings must outlive the model.
    explicit EventTableModel(xadrelo::event::EventRatings &ratings, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The K column: a whole number from 1 to 700 sets the player's K; an
    // empty value gives the player back the K of everyone or of the rule.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // K for every player (nullopt: each by the rule), as --k does.
    void setEveryoneK(std::optional<std::int32_t> k);
    // Another FIDE list in force (see EventRatings::setList): every row may
    // change, and the norms column is empty until counted again.
    void setList(const xadrelo::lists::PlayerList *list);
    // The norms column's texts (event::normsCellText) and who is on a norm,
    // one per player, once counted; empty texts empty the column.
    void setNorms(std::vector<std::string> texts, std::vector<bool> inReach);
    // The rating type asked for (nullopt: the time control's) and the
    // file's ratings or the list's (EventRatings::setRatingType,
    // setFileRatings): every row may change.
    void setRating(std::optional<xadrelo::event::RatingType> type, bool fileRatings);

    const xadrelo::event::EventRatings &ratings() const { return *ratings_; }
    const xadrelo::event::ReportTable &table() const { return table_; }

    // The report's columns the window shows, in their order: those of
    // event::kWindowColumns the table shows.
    const std::vector<xadrelo::event::ReportColumn> &columns() const { return columns_; }
    // The window's column that shows column, or -1.
    int columnOf(xadrelo::event::ReportColumn column) const;

    // The cell's text with the decimal separator given: ',' on screen, '.'
    // in a file other programs read. Empty for an empty cell.
    QString cellText(int row, xadrelo::event::ReportColumn column, QChar decimalPoint) const;
    // The cell as a number, when it is one (not for names, titles,
    // federations): points in halves, FIDE's changes in hundredths.
    std::optional<std::int64_t> cellNumber(int row, xadrelo::event::ReportColumn column) const;

    bool sortsAsNumber(int column) const override;
    std::optional<std::int64_t> sortNumber(int row, int column) const override
    {
        return cellNumber(row, columns_[static_cast<std::size_t>(column)]);
    }
    const QCollatorSortKey *sortKey(int row, int column) const override;
    const QString &foldedName(int row) const override { return folded_[static_cast<std::size_t>(row)]; }
    bool differsFromList(int row) const override
    {
        return !ratings_->listDifferences(static_cast<std::size_t>(row)).empty();
    }
    bool normInReach(int row) const override { return !inReach_.empty() && inReach_[static_cast<std::size_t>(row)]; }

    // The report: the event's head above the columns of event::kFileColumns.
    xadrelo::event::ReportHead reportHead() const override;
    QString documentTitle() const override;
    std::vector<Column> reportColumns() const override;
    int reportRows() const override { return rowCount(); }
    xadrelo::event::Cell reportCell(int row, int column) const override;

    const QString &name(int row) const { return names_[static_cast<std::size_t>(row)]; }

private:
    void announceFideChanged(int first, int last);
    // Those of kWindowColumns the table shows.
    void chooseColumns();
    // The columns and texts that follow the list (constructor, setList).
    void readRows();

    xadrelo::event::EventRatings *ratings_;
    xadrelo::event::ReportTable table_;
    std::vector<xadrelo::event::ReportColumn> columns_;     // those of kWindowColumns the table shows
    std::vector<xadrelo::event::ReportColumn> fileColumns_; // those of kFileColumns the table shows
    std::vector<QString> names_, titles_, federations_, folded_;
    std::vector<QCollatorSortKey> nameKeys_, titleKeys_, federationKeys_;
    std::vector<QString> norms_; // empty until counted
    std::vector<QCollatorSortKey> normKeys_;
    std::vector<bool> inReach_;
};

} // namespace xadrelo::ui
