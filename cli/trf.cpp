#include "cli/trf.h"

#include "arith/rating.h"
#include "cli/batch.h"

#include <map>
#include <optional>
#include <vector>

namespace xadrelo::cli {

namespace {

// The fixed columns of a player record (1-based, inclusive).
struct Field {
    int first;
    int last;
};
constexpr Field kRank{5, 8};
constexpr Field kName{15, 47};
constexpr Field kRating{49, 52};
constexpr int kFirstRound = 92; // each round: 4 columns of opponent, colour at +5, result at +7
constexpr int kRoundWidth = 10;

// A player record with its columns counted in characters: UTF-8 names take
// several bytes per letter, Latin-1 ones one.
class Record {
public:
    Record(std::string_view line, int number) : line_(line), number_(number)
    {
        std::size_t i = 0;
        bool utf8 = true;
        while (i < line.size()) {
            starts_.push_back(i);
            const auto c = static_cast<unsigned char>(line[i]);
            const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
            bool valid = length != 0 && i + length <= line.size();
            for (std::size_t k = 1; valid && k < length; ++k)
                valid = (static_cast<unsigned char>(line[i + k]) & 0xC0) == 0x80;
            if (!valid) {
                utf8 = false;
                break;
            }
            i += length;
        }
        if (!utf8) { // not UTF-8: one byte, one column
            starts_.clear();
            for (std::size_t k = 0; k < line.size(); ++k)
                starts_.push_back(k);
        }
        starts_.push_back(line.size());
    }

    int columns() const { return static_cast<int>(starts_.size()) - 1; }

    std::string_view field(Field f, const char *what) const
    {
        if (columns() < f.last)
            fail(std::string("registro de jogador curto demais para o campo ") + what);
        return line_.substr(starts_[static_cast<std::size_t>(f.first - 1)],
                            starts_[static_cast<std::size_t>(f.last)] - starts_[static_cast<std::size_t>(f.first - 1)]);
    }

    [[noreturn]] void fail(const std::string &what) const { throw TrfError(number_, what); }

    int number() const { return number_; }

private:
    std::string_view line_;
    int number_;
    std::vector<std::size_t> starts_;
};

std::string_view trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A field of digits, possibly padded with spaces; nullopt when blank.
std::optional<int> number(const Record &record, std::string_view text, const char *what)
{
    text = trim(text);
    if (text.empty())
        return std::nullopt;
    if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
        record.fail(std::string(what) + " não é um número: '" + std::string(text) + "'");
    return std::stoi(std::string(text));
}

struct Round {
    int opponent;
    char result;
    int line;
};

struct Player {
    std::string name;
    int rating = 0; // 0: unrated
    std::vector<Round> rounds;
};

// The result text the calculation reads, for the results that count.
std::optional<std::string_view> countedResult(char code)
{
    switch (code) {
    case '1':
        return "1";
    case '=':
        return "1/2 - 1/2";
    case '0':
        return "0";
    default: // forfeits, unrated games and byes
        return std::nullopt;
    }
}

Player readPlayer(const Record &record)
{
    Player p;
    p.name = std::string(trim(record.field(kName, "nome")));
    p.rating = number(record, record.field(kRating, "rating"), "o rating").value_or(0);
    for (int start = kFirstRound; start <= record.columns(); start += kRoundWidth) {
        const std::string_view opponent = record.field({start, start + 3}, "adversário");
        const std::optional<int> rank = number(record, opponent, "o adversário");
        if (!rank || *rank == 0)
            continue; // no opponent: a bye or a round not played
        const std::string_view result = record.field({start + 7, start + 7}, "resultado");
        p.rounds.push_back({*rank, result[0], record.number()});
    }
    return p;
}

std::string pointsText(int halves)
{
    return std::to_string(halves / 2) + (halves % 2 != 0 ? ".5" : "");
}

} // namespace

std::string trfReport(std::string_view file, bool explain)
{
    std::map<int, Player> players; // by starting rank, in order
    int lineNumber = 0;
    for (std::size_t start = 0; start < file.size();) {
        std::size_t end = file.find('\n', start);
        if (end == std::string_view::npos)
            end = file.size();
        std::string_view line = file.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.starts_with("001"))
            continue; // other record types
        const Record record(line, lineNumber);
        const std::optional<int> rank = number(record, record.field(kRank, "número inicial"), "o número inicial");
        if (!rank)
            continue; // a player without a starting rank takes no part
        if (players.contains(*rank))
            record.fail("número inicial repetido: " + std::to_string(*rank));
        players.emplace(*rank, readPlayer(record));
    }

    std::string out = "nº inicial\tnome\trating anterior\tpartidas\tpontos\tnovo rating\tvariação\n";
    std::vector<std::string> ratingTexts;
    std::vector<GameText> games;
    for (const auto &[rank, player] : players) {
        ratingTexts.clear();
        std::vector<std::string_view> results;
        int halves = 0;
        for (const Round &round : player.rounds) {
            const auto opponent = players.find(round.opponent);
            if (opponent == players.end())
                throw TrfError(round.line, "o adversário " + std::to_string(round.opponent) + " não é um jogador do torneio");
            const std::optional<std::string_view> result = countedResult(round.result);
            if (!result || opponent->second.rating == 0)
                continue; // an unrated opponent's 0 would wreck the average
            ratingTexts.push_back(std::to_string(opponent->second.rating));
            results.push_back(*result);
            halves += round.result == '1' ? 2 : round.result == '=' ? 1 : 0;
        }
        out += std::to_string(rank) + '\t' + player.name + '\t' + (player.rating ? std::to_string(player.rating) : "") +
               '\t' + std::to_string(results.size()) + '\t' + pointsText(halves) + '\t';
        if (player.rating == 0 || results.empty()) {
            out += "\t\n";
            continue;
        }
        games.clear();
        for (std::size_t i = 0; i < results.size(); ++i)
            games.push_back({ratingTexts[i], results[i]});
        const RatingFigures figures = calculateRating(std::to_string(player.rating), games);
        const std::int64_t newRating = figures.newRatingValue();
        const std::int64_t change = newRating - player.rating;
        out += wholeNumberText(newRating) + '\t' + (change > 0 ? "+" : "") + wholeNumberText(change) + '\n';
        if (explain)
            out += explainFigures(figures) + '\n';
    }
    return out;
}

} // namespace xadrelo::cli
