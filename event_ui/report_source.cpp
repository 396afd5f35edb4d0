#include "event_ui/report_source.h"

#include "event/texts.h"

#include "arith/fide_rating.h"

namespace xadrelo::ui {

using xadrelo::event::CellKind;

namespace {

// A figure as the library writes it, with the decimal separator asked for.
QString withDecimalPoint(const std::string &text, QChar decimalPoint)
{
    QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (decimalPoint != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), decimalPoint);
    return s;
}

} // namespace

QStringList headLines(const ReportSource &report)
{
    QStringList lines;
    for (const std::string &line : xadrelo::event::headLines(report.reportHead()))
        lines << QString::fromStdString(line);
    return lines;
}

QStringList printedLines(const ReportSource &report)
{
    QStringList lines;
    for (const std::string &line : xadrelo::event::printedLines(report.reportHead()))
        lines << QString::fromStdString(line);
    return lines;
}

QString cellText(const xadrelo::event::Cell &cell, QChar decimalPoint)
{
    switch (cell.kind) {
    case CellKind::Empty:
        break;
    case CellKind::Whole:
        return QString::number(cell.number);
    case CellKind::SignedWhole:
        return cell.number > 0 ? QLatin1Char('+') + QString::number(cell.number) : QString::number(cell.number);
    case CellKind::Halves:
        return withDecimalPoint(xadrelo::event::halfPointsText(cell.number), decimalPoint);
    case CellKind::SignedHundredths:
        return withDecimalPoint(xadrelo::event::signedHundredthsText(cell.number), decimalPoint);
    case CellKind::Hundredths:
        return withDecimalPoint(xadrelo::event::hundredthsText(cell.number), decimalPoint);
    case CellKind::Text:
        return QString::fromUtf8(cell.text.data(), static_cast<qsizetype>(cell.text.size()));
    }
    return {};
}

} // namespace xadrelo::ui
