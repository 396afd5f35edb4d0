#pragma once

#include "lists/listed_player.h"
#include "trf/tournament_report.h"

#include <memory>
#include <optional>

namespace xadrelo::cli {

// The FIDE rating list in force on a day, among those the user imported;
// nullptr when none is (or the day is unknown): the files' ratings then
// stand.
std::unique_ptr<lists::PlayerList> listInForce(const std::optional<trf::Date> &day);

} // namespace xadrelo::cli
