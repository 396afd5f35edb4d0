#pragma once

#include "arith/rating.h"

#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::cli {

// One line of batch input: the player's rating text, then two TAB-separated
// fields per game, the opponent's rating text and the result text.
struct BatchLine {
    std::string_view player;
    std::vector<GameText> games;
    bool oddGameFields = false;
};

// Splits line (without its newline; a trailing carriage return is dropped)
// into fields. The views point into line. games is cleared first, so one
// BatchLine can be reused from line to line without reallocating.
void splitBatchLine(std::string_view line, BatchLine &out);

// The figures of a calculation, one per line, each indented by two spaces.
std::string explainFigures(const RatingFigures &figures);

// The answer to one batch line, without its newline: the new rating, or
// "error: " and the message; with explain, the figures follow the rating.
void answerBatchLine(std::string_view line, bool explain, BatchLine &scratch, std::string &out);

} // namespace xadrelo::cli
