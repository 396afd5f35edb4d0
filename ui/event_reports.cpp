#include "ui/event_reports.h"

#include "io/files.h"
#include "ui/event_table_model.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

namespace {

// The columns of a file: the table's, then the first rating's note.
constexpr int kFileColumns = kEventColumns + 1;

QString fileTitle(int column)
{
    return column < kEventColumns ? EventTableModel::columnTitle(static_cast<EventColumn>(column))
                                  : QStringLiteral("Observação");
}

QString fileCell(const EventTableModel &model, int row, int column)
{
    if (column < kEventColumns)
        return model.cellText(row, static_cast<EventColumn>(column), QLatin1Char('.'));
    const auto &figures = model.ratings().figures(static_cast<std::size_t>(row));
    return QString::fromUtf8(xadrelo::firstRatingNoteText(figures.performance.note));
}

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r')) &&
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

void writeXlsx(const EventTableModel &model, const std::string &target, const std::string &temporary)
{
    lxw_workbook *workbook = workbook_new(temporary.c_str());
    if (workbook == nullptr)
        throw xadrelo::io::FileError(target + ": não foi possível criar a planilha");
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Rating");
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format *hundredths = workbook_add_format(workbook);
    format_set_num_format(hundredths, "+0.00;-0.00;0.00");
    lxw_format *points = workbook_add_format(workbook);
    format_set_num_format(points, "0.0");

    std::vector<std::size_t> widths(kFileColumns);
    const auto fit = [&](int column, const QString &text) {
        widths[static_cast<std::size_t>(column)] =
            std::max(widths[static_cast<std::size_t>(column)], static_cast<std::size_t>(text.size()));
    };
    for (int column = 0; column < kFileColumns; ++column) {
        const QString title = fileTitle(column);
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), utf8(title).c_str(), bold);
        fit(column, title);
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto r = static_cast<lxw_row_t>(row + 1);
        for (int column = 0; column < kFileColumns; ++column) {
            const auto c = static_cast<lxw_col_t>(column);
            const QString text = fileCell(model, row, column);
            if (text.isEmpty())
                continue;
            fit(column, text);
            const auto kind = static_cast<EventColumn>(column);
            if (column < kEventColumns && EventTableModel::numeric(kind)) {
                const std::int64_t value = *model.cellNumber(row, kind);
                // Halves and hundredths become the decimals they stand for.
                if (kind == EventColumn::Points)
                    worksheet_write_number(sheet, r, c, static_cast<double>(value) / 2, points);
                else if (kind == EventColumn::FideChange)
                    worksheet_write_number(sheet, r, c, static_cast<double>(value) / 100, hundredths);
                else
                    worksheet_write_number(sheet, r, c, static_cast<double>(value), nullptr);
            } else {
                worksheet_write_string(sheet, r, c, utf8(text).c_str(), nullptr);
            }
        }
    }
    for (int column = 0; column < kFileColumns; ++column)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                             static_cast<double>(widths[static_cast<std::size_t>(column)]) + 2, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw xadrelo::io::FileError(target + ": " + lxw_strerror(error));
}

void writePdf(const EventTableModel &model, const std::string &target, const std::string &temporary)
{
    QFile file(QString::fromStdString(temporary));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw xadrelo::io::FileError(target + ": " + file.errorString().toStdString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(model.ratings().event().name.empty() ? QStringLiteral("Xadrelo")
                                                             : QString::fromStdString(model.ratings().event().name));
        writer.setCreator(QStringLiteral("Xadrelo"));
        printReport(*reportDocument(model), writer);
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw xadrelo::io::FileError(target + ": " + file.errorString().toStdString());
}

} // namespace

QStringList eventHeaderLines(const EventTableModel &model)
{
    const xadrelo::trf::Event &event = model.ratings().event();
    QStringList lines;
    lines << (event.name.empty() ? QStringLiteral("Torneio sem nome") : QString::fromStdString(event.name));
    QStringList facts;
    if (!event.place.empty())
        facts << QString::fromStdString(event.place);
    if (!event.startDate.empty() || !event.endDate.empty()) {
        const QString start = QString::fromStdString(event.startDate), end = QString::fromStdString(event.endDate);
        facts << (start.isEmpty() || end.isEmpty() || start == end ? start + end : start + QStringLiteral(" a ") + end);
    }
    const auto plural = [](std::size_t n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
    };
    facts << plural(event.roundCount(), "rodada", "rodadas") << plural(event.players.size(), "jogador", "jogadores")
          << plural(static_cast<std::size_t>(model.ratings().countedGames()), "partida com rating contada",
                    "partidas com rating contadas");
    lines << facts.join(QStringLiteral(" · "));
    return lines;
}

QByteArray csvReport(const EventTableModel &model)
{
    QString out;
    const auto line = [&](auto cell) {
        for (int column = 0; column < kFileColumns; ++column) {
            if (column > 0)
                out += QLatin1Char(',');
            out += csvField(cell(column));
        }
        out += QLatin1String("\r\n");
    };
    line([](int column) { return fileTitle(column); });
    for (int row = 0; row < model.rowCount(); ++row)
        line([&](int column) { return fileCell(model, row, column); });
    return out.toUtf8();
}

std::unique_ptr<QTextDocument> reportDocument(const EventTableModel &model)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPointSizeF(7.5);
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    const QStringList header = eventHeaderLines(model);
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(12);
    cursor.insertText(header.front(), title);
    for (qsizetype i = 1; i < header.size(); ++i) {
        cursor.insertBlock();
        cursor.insertText(header[i], QTextCharFormat());
    }
    cursor.insertBlock();

    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setBorder(0.5);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Room by what each column holds, so that a row stays one line: the
    // name and the note wide, the figures narrow.
    static constexpr double kPercent[kFileColumns] = {3, 17, 4, 4, 5, 6, 5, 8, 7, 7, 6, 6, 6, 6, 10};
    QList<QTextLength> widths;
    for (const double percent : kPercent)
        widths << QTextLength(QTextLength::PercentageLength, percent);
    format.setColumnWidthConstraints(widths);
    QTextTable *table = cursor.insertTable(model.rowCount() + 1, kFileColumns, format);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    for (int column = 0; column < kFileColumns; ++column) {
        QTextCursor cell = table->cellAt(0, column).firstCursorPosition();
        // The titles as on screen, the rule on a line of its own.
        cell.insertText(
            column < kEventColumns ? model.headerData(column, Qt::Horizontal).toString() : fileTitle(column), bold);
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < kFileColumns; ++column) {
            const QString text = column < kEventColumns
                                     ? model.cellText(row, static_cast<EventColumn>(column), QLatin1Char(','))
                                     : fileCell(model, row, column);
            if (text.isEmpty())
                continue;
            QTextCursor cell = table->cellAt(row + 1, column).firstCursorPosition();
            if (column < kEventColumns && EventTableModel::numeric(static_cast<EventColumn>(column)))
                cell.setBlockFormat(right);
            cell.insertText(text);
        }
    }
    return document;
}

void printReport(QTextDocument &document, QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 10, 12, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&device);
    if (!painter.isActive())
        throw xadrelo::io::FileError("não foi possível começar a impressão");
    // Laid out for the device itself, so that the fonts keep their sizes in
    // points; a line at the foot of each page is kept for its number.
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);
    const QFontMetricsF metrics(document.defaultFont(), &device);
    const QSizeF area(device.width(), device.height());
    const qreal footer = metrics.height() * 2;
    document.setPageSize(QSizeF(area.width(), area.height() - footer));
    const int pages = document.pageCount();
    const qreal pageHeight = document.pageSize().height();
    painter.setFont(QFont(document.defaultFont(), &device));
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.translate(0, -page * pageHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * pageHeight, area.width(), pageHeight);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.drawText(QRectF(0, area.height() - footer, area.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages));
    }
}

void writeReport(const EventTableModel &model, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::string target = path.toStdString();
    if (suffix == QLatin1String("csv")) {
        xadrelo::io::replaceFile(target, csvReport(model).toStdString());
    } else if (suffix == QLatin1String("xlsx")) {
        xadrelo::io::replaceFileWith(target,
                                     [&](const std::string &temporary) { writeXlsx(model, target, temporary); });
    } else if (suffix == QLatin1String("pdf")) {
        xadrelo::io::replaceFileWith(target, [&](const std::string &temporary) { writePdf(model, target, temporary); });
    } else {
        throw xadrelo::io::FileError(target + ": formato desconhecido; use .csv, .xlsx ou .pdf");
    }
}
