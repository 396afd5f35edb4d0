#include "ui/event_reports.h"

#include "io/files.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using xadrelo::event::CellKind;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString csvField(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

void writeXlsx(const ReportSource &report, const std::string &target, const std::string &temporary)
{
    lxw_workbook *workbook = workbook_new(temporary.c_str());
    if (workbook == nullptr)
        throw xadrelo::io::FileError(target + ": não foi possível criar a planilha");
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Rating");
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format *hundredths = workbook_add_format(workbook);
    format_set_num_format(hundredths, "+0.00;-0.00;0.00");
    lxw_format *unsignedHundredths = workbook_add_format(workbook);
    format_set_num_format(unsignedHundredths, "0.00");
    lxw_format *points = workbook_add_format(workbook);
    format_set_num_format(points, "0.0");

    const std::vector<ReportSource::Column> columns = report.reportColumns();
    std::vector<std::size_t> widths(columns.size());
    const auto fit = [&](std::size_t column, const QString &text) {
        widths[column] = std::max(widths[column], static_cast<std::size_t>(text.size()));
    };
    // The event above the table, a label and its value a row, then a blank
    // row; the table's titles after them stay on screen as it scrolls.
    lxw_row_t top = 0;
    for (const xadrelo::event::EventFact &fact : report.headerFacts()) {
        worksheet_write_string(sheet, top, 0, fact.label.c_str(), bold);
        worksheet_write_string(sheet, top, 1, fact.value.c_str(), nullptr);
        ++top;
    }
    const lxw_row_t titleRow = top + 1;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const QString &title = columns[column].title;
        worksheet_write_string(sheet, titleRow, static_cast<lxw_col_t>(column), utf8(title).c_str(), bold);
        fit(column, title);
    }
    for (int row = 0; row < report.reportRows(); ++row) {
        const auto r = static_cast<lxw_row_t>(titleRow + 1 + static_cast<lxw_row_t>(row));
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const auto c = static_cast<lxw_col_t>(column);
            const xadrelo::event::Cell cell = report.reportCell(row, static_cast<int>(column));
            const QString text = cellText(cell, QLatin1Char('.'));
            if (text.isEmpty())
                continue;
            fit(column, text);
            const auto value = static_cast<double>(cell.number);
            // Numbers stay numbers; halves and hundredths become the
            // decimals they stand for.
            switch (cell.kind) {
            case CellKind::Halves:
                worksheet_write_number(sheet, r, c, value / 2, points);
                break;
            case CellKind::SignedHundredths:
                worksheet_write_number(sheet, r, c, value / 100, hundredths);
                break;
            case CellKind::Hundredths:
                worksheet_write_number(sheet, r, c, value / 100, unsignedHundredths);
                break;
            case CellKind::Whole:
            case CellKind::SignedWhole:
                worksheet_write_number(sheet, r, c, value, nullptr);
                break;
            case CellKind::Text:
            case CellKind::Empty:
                worksheet_write_string(sheet, r, c, utf8(text).c_str(), nullptr);
                break;
            }
        }
    }
    for (std::size_t column = 0; column < columns.size(); ++column)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                             static_cast<double>(widths[column]) + 2, nullptr);
    worksheet_freeze_panes(sheet, titleRow + 1, 0);
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw xadrelo::io::FileError(target + ": " + lxw_strerror(error));
}

void writePdf(const ReportSource &report, const std::string &target, const std::string &temporary)
{
    QFile file(QString::fromStdString(temporary));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw xadrelo::io::FileError(target + ": " + file.errorString().toStdString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(report.documentTitle());
        writer.setCreator(QStringLiteral("Xadrelo"));
        printReport(report, writer);
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw xadrelo::io::FileError(target + ": " + file.errorString().toStdString());
}

} // namespace

QByteArray csvReport(const ReportSource &report, ReportFormat format)
{
    // Spreadsheets set up for Brazil split fields at ';' and read numbers
    // with a decimal comma, and take a file for UTF-8 only from its byte
    // order mark.
    const bool brazil = format == ReportFormat::CsvBrazil;
    const QChar separator = brazil ? QLatin1Char(';') : QLatin1Char(',');
    const QChar decimalPoint = brazil ? QLatin1Char(',') : QLatin1Char('.');
    QString out = brazil ? QString(QChar(0xFEFF)) : QString();
    const std::vector<ReportSource::Column> columns = report.reportColumns();
    const auto line = [&](auto cell) {
        for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
            if (column > 0)
                out += separator;
            out += csvField(cell(column), separator);
        }
        out += QLatin1String("\r\n");
    };
    // The event first, a label and its value a line, then a blank line
    // and the table.
    for (const xadrelo::event::EventFact &fact : report.headerFacts())
        out += csvField(fromUtf8(fact.label), separator) + separator + csvField(fromUtf8(fact.value), separator) +
               QLatin1String("\r\n");
    out += QLatin1String("\r\n");
    line([&](int column) { return columns[static_cast<std::size_t>(column)].title; });
    for (int row = 0; row < report.reportRows(); ++row)
        line([&](int column) { return cellText(report.reportCell(row, column), decimalPoint); });
    return out.toUtf8();
}

const std::vector<ReportFormatInfo> &reportFormats()
{
    static const std::vector<ReportFormatInfo> formats = {
        {ReportFormat::CsvBrazil, QStringLiteral("CSV (planilhas em português) (*.csv)"), QStringLiteral("csv")},
        {ReportFormat::CsvInternational, QStringLiteral("CSV (internacional) (*.csv)"), QStringLiteral("csv")},
        {ReportFormat::Xlsx, QStringLiteral("Planilha do Excel (*.xlsx)"), QStringLiteral("xlsx")},
        {ReportFormat::Pdf, QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")},
    };
    return formats;
}

namespace {

QFont pointFont(const QFont &base, qreal points, bool bold, QPaintDevice *device)
{
    QFont font(base, device);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

void printReport(const ReportSource &report, QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 10, 12, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&device);
    if (!painter.isActive())
        throw xadrelo::io::FileError("não foi possível começar a impressão");
    // Painted row by row rather than laid out as a rich-text table, which
    // takes minutes at thousands of players.
    const QFont base = QGuiApplication::font();
    const QFont title = pointFont(base, 12, true, &device);
    const QFontMetricsF titleMetrics(title, &device);
    const qreal width = device.width(), height = device.height();
    const std::vector<ReportSource::Column> columns = report.reportColumns();
    const int columnCount = static_cast<int>(columns.size());
    const auto text = [&](int r, int c) { return cellText(report.reportCell(r, c), QLatin1Char(',')); };
    QStringList titles;
    int titleLines = 1;
    for (int c = 0; c < columnCount; ++c) {
        // The titles as on screen, the rule on a line of its own.
        titles << columns[static_cast<std::size_t>(c)].screenTitle;
        titleLines = std::max(titleLines, static_cast<int>(titles.back().count(QLatin1Char('\n'))) + 1);
    }
    // Each column as wide as its title and its widest cell in any row, so
    // that no text is ever cut; the name takes what is left. When the
    // columns are wider than the page, the type is made smaller until they
    // fit: text advances grow with the type's size, so one measure tells
    // the size, and a second makes sure of it.
    const auto measure = [&](qreal points, std::vector<qreal> &widths) {
        const QFontMetricsF metrics(pointFont(base, points, false, &device), &device);
        const QFontMetricsF boldMetrics(pointFont(base, points, true, &device), &device);
        const qreal pad = metrics.height() / 3;
        widths.assign(columns.size(), 0);
        for (int c = 0; c < columnCount; ++c)
            for (const QString &part : titles[c].split(QLatin1Char('\n')))
                widths[static_cast<std::size_t>(c)] =
                    std::max(widths[static_cast<std::size_t>(c)], boldMetrics.horizontalAdvance(part));
        for (int r = 0; r < report.reportRows(); ++r)
            for (int c = 0; c < columnCount; ++c)
                widths[static_cast<std::size_t>(c)] =
                    std::max(widths[static_cast<std::size_t>(c)], metrics.horizontalAdvance(text(r, c)));
        // A little room beyond the measured advance: an advance computed
        // again when painting may come out a hair wider and elide the text.
        qreal total = 0;
        for (qreal &w : widths)
            total += (w = std::ceil(w) + 2 * pad + pad / 2);
        return total;
    };
    constexpr qreal kLargest = 7.5, kSmallest = 4;
    std::vector<qreal> widths;
    qreal points = kLargest;
    for (qreal total = measure(points, widths); total > width && points > kSmallest; total = measure(points, widths)) {
        // The size at which the same advances would fit, to a quarter point.
        const qreal fitting = std::floor(points * width / total * 4) / 4;
        points = std::max(kSmallest, std::min(fitting, points - 0.25));
    }
    const QFont body = pointFont(base, points, false, &device), bold = pointFont(base, points, true, &device);
    const QFontMetricsF metrics(body, &device), boldMetrics(bold, &device);
    const qreal line = metrics.height();
    const qreal pad = line / 3;
    const qreal row = line + 2 * pad;
    qreal total = 0;
    for (const qreal w : widths)
        total += w;
    const auto name = static_cast<std::size_t>(
        std::find_if(columns.begin(), columns.end(), [](const ReportSource::Column &c) { return c.name; }) -
        columns.begin());
    if (name < widths.size())
        widths[name] = std::max(widths[name] + width - total, widths[name]);
    std::vector<qreal> left(columns.size() + 1);
    for (std::size_t c = 0; c < widths.size(); ++c)
        left[c + 1] = left[c] + widths[c];
    const qreal headerRow = titleLines * boldMetrics.height() + 2 * pad;
    const QStringList header = report.headerLines();
    const qreal titleBlock = titleMetrics.height() + line * (static_cast<qreal>(header.size()) - 1) + line;
    const qreal footer = 2 * line;
    const auto fit = [](qreal room) { return std::max(1, static_cast<int>(room)); };
    const int firstRows = fit((height - titleBlock - headerRow - footer) / row);
    const int otherRows = fit((height - headerRow - footer) / row);
    const int rows = report.reportRows();
    const int pages = rows <= firstRows ? 1 : 1 + (rows - firstRows + otherRows - 1) / otherRows;

    const auto cellRect = [&](int c, qreal top, qreal h) {
        return QRectF(left[static_cast<std::size_t>(c)] + pad, top,
                      left[static_cast<std::size_t>(c) + 1] - left[static_cast<std::size_t>(c)] - 2 * pad, h);
    };
    const QPen rule(QColor(0x99, 0x99, 0x99), 0);
    int next = 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        qreal y = 0;
        if (page == 0) {
            painter.setFont(title);
            painter.drawText(QRectF(0, y, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignTop, header.front());
            y += titleMetrics.height();
            painter.setFont(body);
            for (qsizetype i = 1; i < header.size(); ++i, y += line)
                painter.drawText(QRectF(0, y, width, line), Qt::AlignLeft | Qt::AlignTop, header[i]);
            y += line;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xE8, 0xE8, 0xE8));
        painter.drawRect(QRectF(0, y, width, headerRow));
        painter.setPen(Qt::black);
        painter.setFont(bold);
        for (int c = 0; c < columnCount; ++c)
            painter.drawText(cellRect(c, y + pad, headerRow - 2 * pad), Qt::AlignLeft | Qt::AlignBottom, titles[c]);
        y += headerRow;
        painter.setFont(body);
        const int last = std::min(rows, next + (page == 0 ? firstRows : otherRows));
        for (; next < last; ++next, y += row) {
            for (int c = 0; c < columnCount; ++c) {
                const QString cellString = text(next, c);
                if (cellString.isEmpty())
                    continue;
                const QRectF cell = cellRect(c, y + pad, line);
                const bool number = columns[static_cast<std::size_t>(c)].numeric;
                painter.drawText(cell, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                                 metrics.elidedText(cellString, Qt::ElideRight, cell.width()));
            }
            painter.setPen(rule);
            painter.drawLine(QPointF(0, y + row), QPointF(width, y + row));
            painter.setPen(Qt::black);
        }
        painter.drawText(QRectF(0, height - footer, width, footer), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages));
    }
}

void writeReport(const ReportSource &report, const QString &path, ReportFormat format)
{
    const std::string target = path.toStdString();
    switch (format) {
    case ReportFormat::CsvBrazil:
    case ReportFormat::CsvInternational:
        xadrelo::io::replaceFile(target, csvReport(report, format).toStdString());
        return;
    case ReportFormat::Xlsx:
        xadrelo::io::replaceFileWith(target,
                                     [&](const std::string &temporary) { writeXlsx(report, target, temporary); });
        return;
    case ReportFormat::Pdf:
        xadrelo::io::replaceFileWith(target,
                                     [&](const std::string &temporary) { writePdf(report, target, temporary); });
        return;
    }
}

void writeReport(const ReportSource &report, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A .csv named alone is the international form, which any program reads.
    for (const ReportFormatInfo &info : reportFormats())
        if (info.suffix == suffix && info.format != ReportFormat::CsvBrazil) {
            writeReport(report, path, info.format);
            return;
        }
    throw xadrelo::io::FileError(path.toStdString() + ": formato desconhecido; use .csv, .xlsx ou .pdf");
}
