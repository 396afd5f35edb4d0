#pragma once

#include "event/report_head.h"
#include "event/report_table.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace xadrelo::ui {

// What the report writers (CSV, spreadsheet, PDF, printout) read, the same
// for an event's window and a period's: the head above the table, the
// columns with their titles, and the cells, formatted by cellText alone.
class ReportSource {
public:
    struct Column {
        QString title;       // on one line: the CSV's, the spreadsheet's
        QString screenTitle; // as on screen, the rule on a line of its own: the printout's
        bool numeric;        // right-aligned
        bool name;           // takes the printed page's spare width
    };

    // What the report says above its table (event::eventHead,
    // event::periodHead): the window's head, the printed page and the files
    // each show the facts it gives them.
    virtual xadrelo::event::ReportHead reportHead() const = 0;
    // The name a PDF gives its document.
    virtual QString documentTitle() const = 0;
    virtual std::vector<Column> reportColumns() const = 0;
    virtual int reportRows() const = 0;
    virtual xadrelo::event::Cell reportCell(int row, int column) const = 0;

protected:
    ~ReportSource() = default;
};

// The report's head as lines (event::headLines): the title, then the lines
// under it, as the window's head shows them.
QStringList headLines(const ReportSource &report);
// The printed page's (event::printedLines): the head's, then every other
// fact the files carry.
QStringList printedLines(const ReportSource &report);

// A cell's text with the decimal separator given: ',' on screen, '.' in a
// file other programs read. Empty for an empty cell.
QString cellText(const xadrelo::event::Cell &cell, QChar decimalPoint);

} // namespace xadrelo::ui
