#pragma once

// A player's card: what a FIDE list says of the player (ID, name,
// federation, titles, birth year, sex, activity) and the standard, rapid and
// blitz ratings of every imported month that holds him, as a chart over time
// and as a table of the same figures. The table is what keyboard and
// screen-reader users read, and what Ctrl+C copies; the chart is saved as a
// PNG image titled with the player's name and ID.

#include "lists/listed_player.h"
#include "lists/rating_database.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

class QAbstractItemModel;
class QBoxLayout;
class QChart;
class QChartView;
class QFormLayout;
class QLabel;
class QTableView;
class QXYSeries;

namespace xadrelo::ui {

struct PlayerCardData {
    std::int64_t fideId = 0;
    // The list asked for (the list in force, or the latest one).
    xadrelo::lists::Month asked;
    // The player as the list of month says: the list asked for when it
    // holds the player, else the latest one before it that does, else the
    // latest one after it.
    xadrelo::lists::ListedPlayer player;
    xadrelo::lists::Month month;
    // Every imported month that holds the player, oldest first.
    std::vector<xadrelo::lists::HistoryEntry> history;
    // How many months are imported, the player's or not.
    std::size_t monthsImported = 0;
};

// No imported list holds the ID: a fact to tell, not a fault (PlayerCard::open
// says it in a box of information).
class PlayerNotListed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The card of fideId from database, the player as the list of month says
// (the latest list when nullopt). Raises std::runtime_error, with the line
// to show, when no list is imported, PlayerNotListed when none holds the
// ID; DatabaseError as the database raises it.
PlayerCardData readPlayerCard(const xadrelo::lists::RatingDatabase &database, std::int64_t fideId,
                              std::optional<xadrelo::lists::Month> month = std::nullopt);

class PlayerCard : public QWidget {
    Q_OBJECT

public:
    // A window of its own over parent (closed with it), not yet shown; it
    // deletes itself when closed.
    explicit PlayerCard(PlayerCardData data, QWidget *parent = nullptr);
    ~PlayerCard() override;

    // The card of fideId from the database at its default path, shown. Every
    // fault, the database's too, is a std::runtime_error with the line to
    // show: the application's handler shows it. An ID no list holds is said
    // here, in a box of information over parent: nullptr.
    static PlayerCard *open(std::int64_t fideId, std::optional<xadrelo::lists::Month> month, QWidget *parent);

    const PlayerCardData &data() const { return data_; }
    QTableView *table() const { return table_; }
    QChartView *chartView() const { return chartView_; }

    // The table as tab-separated lines, its header first: what Ctrl+C copies.
    QString tableText() const;
    // Who the saved chart is of: the name and the FIDE ID.
    QString chartTitle() const;
    // The chart under its title, as saved.
    QImage chartImage() const;
    // The chart as a PNG image at path, replacing the file only once
    // written whole; raises io::FileError.
    void saveChart(const QString &path);

private slots:
    void copyTable();
    void saveChartAsked();

private:
    // The constructor's steps; the table before the buttons, which follow
    // it in the tab order.
    QFormLayout *makeFacts();
    std::array<QLabel *, 2> makeNotes(); // where the data come from; a lone month's note
    void makeChartView();
    void makeHistoryTable();
    QBoxLayout *makeButtons();
    QChart *makeChart();
    void showPointTip(const QXYSeries *series, int column, QPointF at, bool state);

    PlayerCardData data_;
    QAbstractItemModel *model_;
    QTableView *table_;
    QChartView *chartView_;
};

} // namespace xadrelo::ui
