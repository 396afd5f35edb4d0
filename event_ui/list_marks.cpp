#include "event_ui/list_marks.h"

#include "event/texts.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace xadrelo::ui {

using xadrelo::event::ListDifference;
using xadrelo::event::ListField;
using xadrelo::event::ReportColumn;

namespace {

// The tints of a marked cell; its sign and bold type say the same without
// colour.
const QColor kDiffersTint(0xFF, 0xE2, 0xA8);
const QColor kFilledTint(0xD6, 0xE6, 0xFF);

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The field a column shows that the list may differ on.
std::optional<ListField> listField(ReportColumn column)
{
    switch (column) {
    case ReportColumn::Name:
        return ListField::Name;
    case ReportColumn::Title:
        return ListField::Title;
    case ReportColumn::Federation:
        return ListField::Federation;
    case ReportColumn::Rating:
        return ListField::Rating;
    default:
        return std::nullopt;
    }
}

QFont boldFont()
{
    QFont bold;
    bold.setBold(true);
    return bold;
}

} // namespace

const ListDifference *differenceShown(const std::vector<ListDifference> &differences, ReportColumn column)
{
    const std::optional<ListField> field = listField(column);
    if (!field)
        return nullptr;
    for (const ListDifference &d : differences)
        if (d.field == *field)
            return &d;
    return nullptr;
}

std::optional<QVariant> listMark(int role, const std::vector<ListDifference> &differences, ReportColumn column,
                                 const QString &text)
{
    if (differences.empty())
        return std::nullopt;
    if (column == ReportColumn::InList) {
        switch (role) {
        case Qt::DisplayRole:
            // The whole text is the tooltip's and the detail's: the column
            // stays narrow enough to be seen.
            return QVariant(fromUtf8(xadrelo::event::inListShortText(differences)));
        case Qt::FontRole:
            return QVariant(boldFont());
        case Qt::BackgroundRole:
            return QVariant(QBrush(kDiffersTint));
        case Qt::ToolTipRole:
            return QVariant(fromUtf8(xadrelo::event::inListText(differences)));
        default:
            return std::nullopt;
        }
    }
    const ListDifference *d = differenceShown(differences, column);
    if (d == nullptr)
        return std::nullopt;
    const bool filled = xadrelo::event::fillsBlank(*d);
    switch (role) {
    case Qt::DisplayRole: {
        const QString sign = fromUtf8(filled ? xadrelo::event::kFilledSign : xadrelo::event::kDiffersSign);
        return QVariant(text.isEmpty() ? sign : sign + QLatin1Char(' ') + text);
    }
    case Qt::FontRole:
        return QVariant(boldFont());
    case Qt::BackgroundRole:
        return QVariant(QBrush(filled ? kFilledTint : kDiffersTint));
    case Qt::ToolTipRole:
        return QVariant(fromUtf8(xadrelo::event::differenceText(*d)));
    default:
        return std::nullopt;
    }
}

} // namespace xadrelo::ui
