#include "event_ui/event_reports.h"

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

namespace xadrelo::ui {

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
    for (const xadrelo::event::ReportFact &fact : report.reportHead().facts) {
        if (!fact.inFiles)
            continue;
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
    for (const xadrelo::event::ReportFact &fact : report.reportHead().facts)
        if (fact.inFiles)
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

namespace {

// A report painted row by row rather than laid out as a rich-text table,
// which takes minutes at thousands of players: measured, paginated, then
// painted page by page.
class ReportPainter {
public:
    ReportPainter(const ReportSource &report, QPagedPaintDevice &device)
        : report_(report), device_(device), columns_(report.reportColumns()),
          columnCount_(static_cast<int>(columns_.size())), base_(QGuiApplication::font()),
          title_(pointFont(base_, 12, true, &device)), titleMetrics_(title_, &device), width_(device.width()),
          height_(device.height()), header_(printedLines(report))
    {
        for (int c = 0; c < columnCount_; ++c) {
            // The titles as on screen, the rule on a line of its own.
            titles_ << columns_[static_cast<std::size_t>(c)].screenTitle;
            titleLines_ = std::max(titleLines_, static_cast<int>(titles_.back().count(QLatin1Char('\n'))) + 1);
        }
        chooseTypeSize();
        spreadColumns();
        paginate();
    }

    void paint(QPainter &painter)
    {
        int next = 0;
        for (int page = 0; page < pages_; ++page) {
            if (page > 0)
                device_.newPage();
            next = paintPage(painter, page, next);
        }
    }

private:
    QString text(int r, int c) const { return cellText(report_.reportCell(r, c), QLatin1Char(',')); }

    // Each column as wide as its title and its widest cell in any row, so
    // that no text is ever cut; returns the sum.
    qreal measure(qreal points, std::vector<qreal> &widths) const
    {
        const QFontMetricsF metrics(pointFont(base_, points, false, &device_), &device_);
        const QFontMetricsF boldMetrics(pointFont(base_, points, true, &device_), &device_);
        const qreal pad = metrics.height() / 3;
        widths.assign(columns_.size(), 0);
        for (int c = 0; c < columnCount_; ++c)
            for (const QString &part : titles_[c].split(QLatin1Char('\n')))
                widths[static_cast<std::size_t>(c)] =
                    std::max(widths[static_cast<std::size_t>(c)], boldMetrics.horizontalAdvance(part));
        for (int r = 0; r < report_.reportRows(); ++r)
            for (int c = 0; c < columnCount_; ++c)
                widths[static_cast<std::size_t>(c)] =
                    std::max(widths[static_cast<std::size_t>(c)], metrics.horizontalAdvance(text(r, c)));
        // A little room beyond the measured advance: an advance computed
        // again when painting may come out a hair wider and elide the text.
        qreal total = 0;
        for (qreal &w : widths)
            total += (w = std::ceil(w) + 2 * pad + pad / 2);
        return total;
    }

    // When the columns are wider than the page, the type is made smaller
    // until they fit: text advances grow with the type's size, so one
    // measure tells the size, and a second makes sure of it.
    void chooseTypeSize()
    {
        constexpr qreal kLargest = 7.5, kSmallest = 4;
        qreal points = kLargest;
        for (qreal total = measure(points, widths_); total > width_ && points > kSmallest;
             total = measure(points, widths_)) {
            // The size at which the same advances would fit, to a quarter point.
            const qreal fitting = std::floor(points * width_ / total * 4) / 4;
            points = std::max(kSmallest, std::min(fitting, points - 0.25));
        }
        body_ = pointFont(base_, points, false, &device_);
        bold_ = pointFont(base_, points, true, &device_);
        const QFontMetricsF metrics(body_, &device_), boldMetrics(bold_, &device_);
        line_ = metrics.height();
        boldLine_ = boldMetrics.height();
        pad_ = line_ / 3;
        row_ = line_ + 2 * pad_;
    }

    // The name takes what the other columns leave of the page.
    void spreadColumns()
    {
        qreal total = 0;
        for (const qreal w : widths_)
            total += w;
        const auto name = static_cast<std::size_t>(
            std::find_if(columns_.begin(), columns_.end(), [](const ReportSource::Column &c) { return c.name; }) -
            columns_.begin());
        if (name < widths_.size())
            widths_[name] = std::max(widths_[name] + width_ - total, widths_[name]);
        left_.assign(columns_.size() + 1, 0);
        for (std::size_t c = 0; c < widths_.size(); ++c)
            left_[c + 1] = left_[c] + widths_[c];
    }

    // How many rows each page holds: the first under the event's header,
    // the others under the column titles alone.
    void paginate()
    {
        headerRow_ = titleLines_ * boldLine_ + 2 * pad_;
        const qreal titleBlock = titleMetrics_.height() + line_ * (static_cast<qreal>(header_.size()) - 1) + line_;
        footer_ = 2 * line_;
        const auto fit = [](qreal room) { return std::max(1, static_cast<int>(room)); };
        firstRows_ = fit((height_ - titleBlock - headerRow_ - footer_) / row_);
        otherRows_ = fit((height_ - headerRow_ - footer_) / row_);
        const int rows = report_.reportRows();
        pages_ = rows <= firstRows_ ? 1 : 1 + (rows - firstRows_ + otherRows_ - 1) / otherRows_;
    }

    QRectF cellRect(int c, qreal top, qreal h) const
    {
        return QRectF(left_[static_cast<std::size_t>(c)] + pad_, top,
                      left_[static_cast<std::size_t>(c) + 1] - left_[static_cast<std::size_t>(c)] - 2 * pad_, h);
    }

    // One page from row next on; returns the row the next page starts with.
    int paintPage(QPainter &painter, int page, int next)
    {
        const QFontMetricsF metrics(body_, &device_);
        qreal y = 0;
        if (page == 0) {
            painter.setFont(title_);
            painter.drawText(QRectF(0, y, width_, titleMetrics_.height()), Qt::AlignLeft | Qt::AlignTop,
                             header_.front());
            y += titleMetrics_.height();
            painter.setFont(body_);
            for (qsizetype i = 1; i < header_.size(); ++i, y += line_)
                painter.drawText(QRectF(0, y, width_, line_), Qt::AlignLeft | Qt::AlignTop, header_[i]);
            y += line_;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xE8, 0xE8, 0xE8));
        painter.drawRect(QRectF(0, y, width_, headerRow_));
        painter.setPen(Qt::black);
        painter.setFont(bold_);
        for (int c = 0; c < columnCount_; ++c)
            painter.drawText(cellRect(c, y + pad_, headerRow_ - 2 * pad_), Qt::AlignLeft | Qt::AlignBottom, titles_[c]);
        y += headerRow_;
        painter.setFont(body_);
        const QPen rule(QColor(0x99, 0x99, 0x99), 0);
        const int last = std::min(report_.reportRows(), next + (page == 0 ? firstRows_ : otherRows_));
        for (; next < last; ++next, y += row_) {
            for (int c = 0; c < columnCount_; ++c) {
                const QString cellString = text(next, c);
                if (cellString.isEmpty())
                    continue;
                const QRectF cell = cellRect(c, y + pad_, line_);
                const bool number = columns_[static_cast<std::size_t>(c)].numeric;
                painter.drawText(cell, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                                 metrics.elidedText(cellString, Qt::ElideRight, cell.width()));
            }
            painter.setPen(rule);
            painter.drawLine(QPointF(0, y + row_), QPointF(width_, y + row_));
            painter.setPen(Qt::black);
        }
        painter.drawText(QRectF(0, height_ - footer_, width_, footer_), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages_));
        return next;
    }

    const ReportSource &report_;
    QPagedPaintDevice &device_;
    const std::vector<ReportSource::Column> columns_;
    const int columnCount_;
    const QFont base_;
    const QFont title_;
    const QFontMetricsF titleMetrics_;
    const qreal width_, height_;
    const QStringList header_;
    QStringList titles_;
    int titleLines_ = 1;
    std::vector<qreal> widths_, left_;
    QFont body_, bold_;
    qreal line_ = 0, boldLine_ = 0, pad_ = 0, row_ = 0, headerRow_ = 0, footer_ = 0;
    int firstRows_ = 1, otherRows_ = 1, pages_ = 1;
};

} // namespace

void printReport(const ReportSource &report, QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 10, 12, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&device);
    if (!painter.isActive())
        throw xadrelo::io::FileError("não foi possível começar a impressão");
    ReportPainter(report, device).paint(painter);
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

} // namespace xadrelo::ui
