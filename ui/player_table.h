#pragma once

// What the event window and the period window do alike with their table of
// players, its name filter and their reports.

#include <QObject>
#include <QString>

class QAbstractItemModel;
class QFileDialog;
class QLineEdit;
class QTableView;
class QWidget;
class ReportSource;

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
