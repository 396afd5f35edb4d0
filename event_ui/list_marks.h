#pragma once

// How a table of players marks where the FIDE list in force and the file
// disagree about a player: the event's table and the period's alike.

#include "event/list_differences.h"
#include "event/report_table.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace xadrelo::ui {

// A marked cell's data for role: a field the list differs on (its sign
// before text, the cell's own, in bold on a tint, the two values in the
// tooltip) or the "Na lista" column (the short values, the whole text in
// the tooltip). nullopt where the list marks nothing, for the caller's own
// answer.
std::optional<QVariant> listMark(int role, const std::vector<xadrelo::event::ListDifference> &differences,
                                 xadrelo::event::ReportColumn column, const QString &text);

// The difference a column shows a field of, if any.
const xadrelo::event::ListDifference *differenceShown(const std::vector<xadrelo::event::ListDifference> &differences,
                                                      xadrelo::event::ReportColumn column);

} // namespace xadrelo::ui
