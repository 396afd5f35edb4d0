#pragma once

// What the event window and the period window do alike with their table of
// players, its name filter and their reports.

#include <QObject>
#include <QString>

class QLineEdit;
class QTableView;
class QWidget;
class ReportSource;

// Each column as wide as its widest line of header or of the first rows,
// plus the sort arrow's room.
void fitPlayerColumns(QTableView *table);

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

// The save dialog for a report, opened in the folder of the file it came
// from with that file's name, writing the format chosen; nothing when
// cancelled. Raises io::FileError.
void exportReportAsked(QWidget *parent, const ReportSource &report, const QString &sourcePath);

// The print dialog, then the report on the printer chosen.
void printReportAsked(QWidget *parent, const ReportSource &report, const QString &documentName);
