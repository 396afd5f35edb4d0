#pragma once

#include "event/rating_period.h"
#include "event/report_table.h"
#include "event_ui/player_rows_model.h"
#include "event_ui/report_source.h"

#include <QCollatorSortKey>
#include <QString>

#include <functional>
#include <vector>

namespace xadrelo::ui {

// Every player of a rating period once, with each event's games and points
// and the period's K, change and new rating: a view of the period's report
// table, in the columns event::periodWindowColumns gives. Read only: the
// period is rated once, as FIDE rates a month. Its reports read it too, in
// the columns of event::periodFileColumns.
class PeriodTableModel : public PlayerRowsModel, public ReportSource {
    Q_OBJECT

public:
    // period must outlive the model.
    explicit PeriodTableModel(const xadrelo::event::RatingPeriod &period, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The period rated again in place (another rating type, the file's
    // ratings or the list's), by change: every row may change.
    void rerate(const std::function<void()> &change);

    const xadrelo::event::RatingPeriod &period() const { return table_.period(); }
    const xadrelo::event::PeriodReportTable &table() const { return table_; }
    const std::vector<xadrelo::event::PeriodColumn> &columns() const { return columns_; }
    // The window's column that shows column, or -1.
    int columnOf(xadrelo::event::PeriodColumn column) const;

    bool sortsAsNumber(int column) const override;
    std::optional<std::int64_t> sortNumber(int row, int column) const override;
    const QCollatorSortKey *sortKey(int row, int column) const override;
    const QString &foldedName(int row) const override { return folded_[static_cast<std::size_t>(row)]; }
    bool differsFromList(int row) const override
    {
        return !table_.listDifferences(static_cast<std::size_t>(row)).empty();
    }

    xadrelo::event::ReportHead reportHead() const override;
    QString documentTitle() const override;
    std::vector<Column> reportColumns() const override;
    int reportRows() const override { return rowCount(); }
    xadrelo::event::Cell reportCell(int row, int column) const override;

private:
    struct Titles {
        QString screen, file, tooltip;
        bool numeric;
    };
    Titles titlesOf(xadrelo::event::PeriodColumn column) const;
    // The columns, titles and texts kept for sorting and filtering, from
    // the period as it is rated.
    void readRows();

    xadrelo::event::PeriodReportTable table_;
    std::vector<xadrelo::event::PeriodColumn> columns_, fileColumns_;
    std::vector<Titles> titles_;
    std::vector<QString> folded_;
    std::vector<QCollatorSortKey> nameKeys_, titleKeys_, federationKeys_;
};

} // namespace xadrelo::ui
