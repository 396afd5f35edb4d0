#pragma once

#include "event/rating_period.h"
#include "event_ui/event_window.h"
#include "event_ui/window_parts.h"
#include "trf/tournament_report.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QTableView;

namespace xadrelo::ui {

class EventSortFilterModel;
class PeriodGamesModel;
class PeriodTableModel;

// The window of a rating period, several events rated as one: a header
// naming every event, the table of every player once with each event's
// games and points and the period's figures, the selected player's games
// of every event, and the report written to a file or printed.
class PeriodWindow : public QWidget {
    Q_OBJECT

public:
    // Takes the events, read from the files at paths (one each, in their
    // order). Raises fault::Fault when they cannot be rated as one
    // period.
    PeriodWindow(std::vector<xadrelo::trf::Event> events, const QStringList &paths, QWidget *parent = nullptr);
    ~PeriodWindow() override;

    PeriodTableModel &tableModel() { return *table_; }
    EventSortFilterModel &viewModel() { return *view_; }
    QTableView *playerTable() const { return playerTable_; }
    QTableView *gameTable() const { return gameTable_; }
    // The player shown below the table (index in the period), or -1.
    int selectedPlayer() const;

    // Writes the report to path (the format by its extension).
    void exportTo(const QString &path);

private slots:
    void exportReport();
    void printReport();
    void showPlayer();

private:
    // "Ratings do arquivo" or "Ritmo" changed: the period rated again.
    void ratingChoiceChanged();
    // What the head says of the list in force and the rating type.
    QString listWords() const;
    // The constructor's steps.
    void makePlayerTable();
    void makeDetail();
    void layOut(const ReportButtons &buttons);

    QStringList paths_;
    std::vector<xadrelo::trf::Event> events_;
    // Before the period: its ratings and K come from the list.
    EventWindow::ListInForce listInForce_;
    xadrelo::event::RatingPeriod period_;
    // The type the events' time controls give, which "Ritmo" starts on.
    xadrelo::event::RatingType timeControlType_;
    std::unique_ptr<PeriodTableModel> table_;
    std::unique_ptr<EventSortFilterModel> view_;
    std::unique_ptr<PeriodGamesModel> games_;
    WindowHeader head_;
    RatingChoice ratingChoice_;
    QLineEdit *filter_;
    QTableView *playerTable_;
    QLabel *detail_;
    QTableView *gameTable_;
};

} // namespace xadrelo::ui
