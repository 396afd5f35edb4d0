#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class EventTableModel;
class QPagedPaintDevice;

// The event's report in the forms users take elsewhere: every player in
// starting order, with the table's columns and the first rating's note.
// Numbers in files use a decimal point, so that any program reads them.

// The lines above the table: the event's name, then place, dates, rounds,
// players and the games counted.
QStringList eventHeaderLines(const EventTableModel &model);

// RFC 4180: UTF-8, a header row, CRLF line ends, fields quoted where they
// must be.
QByteArray csvReport(const EventTableModel &model);

// The report on A4 landscape pages, for the PDF and the printer alike: the
// header lines, then the table with its column titles repeated on each page,
// each page numbered at its foot.
void printReport(const EventTableModel &model, QPagedPaintDevice &device);

// Writes the report in the format the file's extension names (.csv, .xlsx
// or .pdf), through a temporary file renamed over the path once whole.
// Raises io::FileError naming the file and the reason.
void writeReport(const EventTableModel &model, const QString &path);
