#pragma once

// What the event window and the period window do alike with their table of
// players, its name filter and their reports.

#include "event/rating_type.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QWidget;

namespace xadrelo::ui {

class ReportSource;

// A window's title inside it: its text in larger bold type.
QLabel *makeTitleLabel(const QString &text, QWidget *parent);

// The window's head: the title in larger bold type, the facts below it,
// then the words on the FIDE list in force. lines: the title, then the facts.
struct WindowHeader {
    QLabel *title = nullptr;
    QLabel *facts = nullptr;
    QLabel *listWords = nullptr;
};
WindowHeader makeWindowHeader(QWidget *parent, const QStringList &lines, const QString &listWords);

// "Exportar…" and "Imprimir…", with their shortcuts in their tooltips.
struct ReportButtons {
    QPushButton *exportButton;
    QPushButton *printButton;
};
ReportButtons makeReportButtons(QWidget *parent);

// "Ratings do arquivo" and "Ritmo": what the figures are rated from (the
// file's ratings or the list's) and by which list and rule (standard, rapid,
// blitz), starting on type. Both only with a list in force, which is what
// they choose among (enable); a change calls changed from the event loop.
struct RatingChoice {
    QCheckBox *fileRatings = nullptr;
    QLabel *typeLabel = nullptr;
    QComboBox *type = nullptr;

    xadrelo::event::RatingType chosenType() const;
    void enable(bool listInForce) const;
};
RatingChoice makeRatingChoice(QWidget *parent, xadrelo::event::RatingType type, bool fileRatings,
                              const std::function<void()> &changed);
// The choice at the end of row, at its top.
void addRatingChoice(QBoxLayout *row, const RatingChoice &choice);

// What every table of players is alike in: whole rows, one at a time, one
// line high each (so that the view need not measure thousands), Tab past
// it (arrows move inside), and the name filter's keys leading into it.
// Sorting, editing and the columns' widths are the caller's.
void setUpPlayerTable(QTableView *table, QAbstractItemModel *model, const QString &accessibleName, QLineEdit *filter);

// The players above, the chosen player's detail below, three to one; the
// splitter can squeeze neither away.
QSplitter *splitPlayersAndDetail(QWidget *parent, QWidget *players, QWidget *detail);

// The keys a window of players answers alike: Ctrl+F to the filter, Ctrl+W
// closes, F4 sorts by the current column, Ctrl+S exports, Ctrl+P prints.
// Export and print are queued, so that a failure reaches the application's
// error box from the event loop, never through Qt's own code.
void addPlayerWindowShortcuts(QWidget *window, QLineEdit *filter, QTableView *table,
                              const std::function<void()> &exportReport, const std::function<void()> &printReport);

// A window opens at the size wanted (a window of players at 1240 × 720), or
// within the screen it opens on.
void sizeToScreen(QWidget *window, QSize wanted = QSize(1240, 720));

// Each column as wide as its widest line of header or of the first rows,
// plus the sort arrow's room.
void fitPlayerColumns(QTableView *table);

// The players' name filter, its clear button named for screen readers.
QLineEdit *makeNameFilter(QWidget *parent);

// The rounds a game list shows without scrolling: an open of 11 rounds.
inline constexpr int kRoundsInSight = 11;

// The chosen player's games below the players: read only, whole rows, Tab
// past it (arrows move inside), rows as high as rowHeight, the opponent's
// column taking the room left. It is kept tall enough for rows (at most
// kRoundsInSight) without scrolling, so that the splitter cannot squeeze
// it below that; on a screen too small for it (a laptop's at 150 %) it
// takes two fifths of the height, so that the players keep theirs.
QTableView *makeGameList(QWidget *parent, QAbstractItemModel *model, const QString &accessibleName, int rowHeight,
                         int opponentColumn, int rows);

// The header's click from the keyboard: sorts by the current cell's column,
// and again in the other order.
void sortByCurrentColumn(QTableView *table);

// From the filter, Enter or Down goes to the players it leaves, and Esc
// empties it.
class FilterKeys : public QObject {
public:
    // Watches filter, a child of it; table shows what the filter leaves.
    FilterKeys(QLineEdit *filter, QTableView *table);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *filter_;
    QTableView *table_;
};

// A save dialog's file name is what a user changes first: once the dialog
// shows, the keyboard is there, the name selected.
void focusFileName(QFileDialog &dialog);

// The save dialog for a report, opened in the folder of the file it came
// from with that file's name, writing the format chosen; nothing when
// cancelled. Raises io::FileError.
void exportReportAsked(QWidget *parent, const ReportSource &report, const QString &sourcePath);

// The print dialog, then the report on the printer chosen.
void printReportAsked(QWidget *parent, const ReportSource &report, const QString &documentName);

} // namespace xadrelo::ui
