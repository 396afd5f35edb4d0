#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace xadrelo::cli {

// A tournament report file that cannot be read as one: the line (1-based)
// and what is wrong with it.
class TrfError : public std::runtime_error {
public:
    TrfError(int line, const std::string &what)
        : std::runtime_error("linha " + std::to_string(line) + ": " + what), line_(line)
    {
    }
    int line() const { return line_; }

private:
    int line_;
};

// The new rating of every player of a FIDE tournament report file (TRF16),
// as TSV: a header, then one line per player in starting-rank order with the
// starting rank, name, old rating, games and points counted, new rating and
// change. Only wins, draws and losses against rated opponents count;
// forfeits, byes and unrated games do not. Unrated players, and rated
// players without a counted game, get empty new-rating and change fields.
// With explain, the figures of each calculation follow its player's line.
// Raises TrfError for a malformed file; nothing is returned then.
std::string trfReport(std::string_view file, bool explain);

} // namespace xadrelo::cli
