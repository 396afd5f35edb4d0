#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class EventTableModel;
class QPagedPaintDevice;

// The event's report in the forms users take elsewhere: every player in
// starting order, with the table's columns and the first rating's note.
// Numbers in files use a decimal point, so that any program reads them.

// The lines above the table: the event's name, then place, dates, rounds,
// players and the games counted.
QStringList eventHeaderLines(const EventTableModel &model);

// The forms a report is written in, in the order the save dialog offers
// them: the file dialog's filter and the file's suffix.
enum class ReportFormat {
    CsvBrazil,        // ';' between fields, decimal comma, a byte order mark
    CsvInternational, // ',' between fields, decimal point
    Xlsx,
    Pdf,
};

struct ReportFormatInfo {
    ReportFormat format;
    QString filter;
    QString suffix;
};

const std::vector<ReportFormatInfo> &reportFormats();

// RFC 4180: UTF-8, a header row, CRLF line ends, fields quoted where they
// must be; in the international form or the Brazilian one.
QByteArray csvReport(const EventTableModel &model, ReportFormat format = ReportFormat::CsvInternational);

// The report on A4 landscape pages, for the PDF and the printer alike: the
// header lines, then the table with its column titles repeated on each page,
// each page numbered at its foot.
void printReport(const EventTableModel &model, QPagedPaintDevice &device);

// Writes the report in the format given, through a temporary file renamed
// over the path once whole. Raises io::FileError naming the file and the
// reason.
void writeReport(const EventTableModel &model, const QString &path, ReportFormat format);
// The same in the format the file's extension names (.csv, the international
// form; .xlsx or .pdf).
void writeReport(const EventTableModel &model, const QString &path);
