#pragma once

#include "event/event_ratings.h"
#include "event_ui/event_module.h"
#include "event_ui/window_parts.h"
#include "trf/tournament_report.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace xadrelo::ui {

class EventNorms;
class EventSortFilterModel;
class EventTableModel;
class PlayerGamesModel;

// The window of one event read from a tournament report: a header, the
// table of every player by both rules, the selected player's games, and the
// report written to a file or printed.
class EventWindow : public QWidget {
    Q_OBJECT

public:
    // The FIDE list in force at an event's or a period's start, which
    // FIDE's K (and a period's ratings) come from, and what the header says
    // of it. A damaged database is said there too: the event still opens,
    // rated as without a list.
    struct ListInForce {
        std::unique_ptr<xadrelo::lists::PlayerList> list;
        QString words;
    };
    static ListInForce openListInForce(const std::optional<xadrelo::trf::Date> &start, bool period = false);

    // Takes the event; path names the file it came from.
    EventWindow(xadrelo::trf::Event event, const QString &path, QWidget *parent = nullptr);
    ~EventWindow() override;

    EventTableModel &tableModel() { return *table_; }
    EventSortFilterModel &viewModel() { return *view_; }
    EventNorms &norms() { return *norms_; }
    QTableView *playerTable() const { return playerTable_; }
    // The player shown below the table (index in the event), or -1.
    int selectedPlayer() const;
    // The selected player's rating and counted games.
    CalculatorGames calculatorGames() const;

    // Writes the report to path (the format by its extension).
    void exportTo(const QString &path);

signals:
    // "Abrir na calculadora": the player's rating and counted games.
    void openInCalculator(const CalculatorGames &games);

private slots:
    void exportReport();
    void printReport();
    void exportCorrectedTrf();
    void sendToCalculator();
    void showPlayer();
    void openPlayerCard();
    // A list was imported: FIDE's K and the header from the list now in force.
    void refreshListInForce();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The constructor's steps, in this order: each reads what those before
    // it made.
    void makeTools();
    void makePlayerTable();
    void makeDetail();
    void layOut();
    void connectControls();
    void addShortcuts();
    void addPlayerCardAction();

    // The header's words on the list in force, and the filter that needs one.
    void showListInForce();
    void everyoneKChanged(int value);
    // "Ratings do arquivo" or "Ritmo" changed: every figure again.
    void ratingChoiceChanged();
    void fitColumns();
    void updateCardAction();

    QString path_;
    xadrelo::trf::Event event_;
    ListInForce listInForce_;
    xadrelo::event::EventRatings ratings_;
    std::unique_ptr<EventTableModel> table_;
    std::unique_ptr<EventSortFilterModel> view_;
    // Before the event and its ratings go, its count ends (event_norms.h).
    std::unique_ptr<EventNorms> norms_;
    std::unique_ptr<PlayerGamesModel> games_;
    WindowHeader head_;
    QLineEdit *filter_;
    QCheckBox *onlyDifferences_;
    QSpinBox *everyoneK_;
    RatingChoice ratingChoice_;
    QPushButton *exportButton_;
    QPushButton *printButton_;
    QPushButton *correctedTrfButton_ = nullptr; // made after the list's words are first shown
    QTableView *playerTable_;
    QLabel *detail_;
    QTableView *gameTable_;
    QPushButton *openButton_;
    QAction *cardAction_;
};

} // namespace xadrelo::ui
