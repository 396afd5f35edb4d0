#include "trf/tournament_report.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace xadrelo::trf {

namespace {

std::string lineMessage(std::int64_t line, const std::string &message)
{
    return line > 0 ? "linha " + std::to_string(line) + ": " + message : message;
}

// The length of the valid UTF-8 sequence at text[i], or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool validUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8Length(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves undefined map to
// the C1 controls of the same value, as Windows itself decodes them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string_view trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string sizeText(std::size_t bytes)
{
    constexpr std::size_t mebibyte = std::size_t(1) << 20;
    return bytes % mebibyte == 0 ? std::to_string(bytes / mebibyte) + " MiB" : std::to_string(bytes) + " bytes";
}

std::string columnsText(int first, int last)
{
    return "colunas " + std::to_string(first) + " a " + std::to_string(last);
}

// A player record with its columns counted in characters. A record that ends
// before a field reads as if padded with blanks: editors trim them.
class Record {
public:
    Record(std::string_view line, std::int64_t number) : line_(line), number_(number)
    {
        for (std::size_t i = 0; i < line.size(); i += std::max<std::size_t>(1, utf8Length(line, i)))
            starts_.push_back(i);
        starts_.push_back(line.size());
    }

    int columns() const { return static_cast<int>(starts_.size()) - 1; }

    // Columns first to last (1-based, inclusive), as far as the record goes.
    std::string_view field(int first, int last) const
    {
        if (columns() < first)
            return {};
        const int end = std::min(last, columns());
        const std::size_t from = starts_[static_cast<std::size_t>(first - 1)];
        return line_.substr(from, starts_[static_cast<std::size_t>(end)] - from);
    }

    // The column of the first TAB, or 0.
    int tabColumn() const
    {
        const std::size_t tab = line_.find('\t');
        if (tab == std::string_view::npos)
            return 0;
        return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), tab) - starts_.begin());
    }

    [[noreturn]] void fail(const std::string &message) const { throw ReportError(number_, message); }

    std::int64_t number() const { return number_; }

private:
    std::string_view line_;
    std::int64_t number_;
    std::vector<std::size_t> starts_;
};

// A field of digits padded with blanks; nullopt when blank.
std::optional<std::int64_t> number(const Record &record, int first, int last, const char *what)
{
    const std::string_view text = trim(record.field(first, last));
    if (text.empty())
        return std::nullopt;
    if (text.find_first_not_of("0123456789") != std::string_view::npos)
        record.fail(std::string(what) + " (" + columnsText(first, last) + ") não é um número: '" + std::string(text) +
                    "'");
    std::int64_t value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

constexpr int kFirstRound = 92; // each round: opponent in 4 columns, colour at +5, result at +7
constexpr int kRoundWidth = 10;

std::optional<std::int64_t> startingRank(const Record &record)
{
    if (record.columns() < 8)
        record.fail("registro de jogador curto demais para o número inicial (" + columnsText(5, 8) + ")");
    const bool blank4 = record.field(4, 4) == " ";
    const bool blank9 = record.columns() < 9 || record.field(9, 9) == " ";
    if (!blank4 || !blank9) {
        const std::string_view around = trim(record.field(4, 9));
        const std::string_view token = around.substr(0, around.find(' '));
        record.fail("o número inicial não cabe nas " + columnsText(5, 8) + ": '" + std::string(token) + "'");
    }
    return number(record, 5, 8, "o número inicial");
}

Player readPlayer(const Record &record, std::int64_t rank)
{
    Player p;
    p.line = record.number();
    p.startingRank = rank;
    p.sex = trim(record.field(10, 10));
    p.title = trim(record.field(11, 13));
    p.name = trim(record.field(15, 47));
    // Four columns hold at most 9999, so the rating always fits.
    p.rating = static_cast<std::int32_t>(number(record, 49, 52, "o rating").value_or(0));
    p.federation = trim(record.field(54, 56));
    p.fideNumber = trim(record.field(58, 68));
    p.birthDate = trim(record.field(70, 79));
    p.points = trim(record.field(81, 84));
    for (int start = kFirstRound; start <= record.columns(); start += kRoundWidth) {
        Round round;
        round.opponent = number(record, start, start + 3, "o adversário").value_or(0);
        const std::string_view colour = trim(record.field(start + 5, start + 5));
        round.colour = colour.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(colour[0])));
        const std::string_view result = trim(record.field(start + 7, start + 7));
        round.result = result.empty() ? 'Z' : static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
        p.rounds.push_back(round);
    }
    return p;
}

std::optional<int> firstYear(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end - i == 4)
            return std::stoi(std::string(text.substr(i, 4)));
        i = end;
    }
    return std::nullopt;
}

} // namespace

ReportError::ReportError(std::int64_t line, const std::string &message)
    : std::runtime_error(lineMessage(line, message)), line_(line), message_(lineMessage(line, message))
{
}

std::optional<int> Player::birthYear() const
{
    if (birthDate.size() < 4 || !std::all_of(birthDate.begin(), birthDate.begin() + 4,
                                             [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(birthDate.substr(0, 4));
}

std::optional<int> Event::year() const
{
    if (const auto end = firstYear(endDate))
        return end;
    return firstYear(startDate);
}

std::size_t Event::roundCount() const
{
    std::size_t rounds = 0;
    for (const Player &p : players)
        rounds = std::max(rounds, p.rounds.size());
    return rounds;
}

const Player *Event::player(std::int64_t startingRank) const
{
    const auto found = std::lower_bound(players.begin(), players.end(), startingRank,
                                        [](const Player &p, std::int64_t rank) { return p.startingRank < rank; });
    return found != players.end() && found->startingRank == startingRank ? &*found : nullptr;
}

std::string decodeReportText(std::string_view file)
{
    if (file.starts_with("\xEF\xBB\xBF"))
        file.remove_prefix(3);
    if (validUtf8(file))
        return std::string(file);
    std::string out;
    out.reserve(file.size() + file.size() / 8);
    for (const char c : file) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F)
            appendUtf8(out, kWindows1252High[byte - 0x80]);
        else
            appendUtf8(out, byte); // the rest of Windows-1252 is Latin-1
    }
    return out;
}

Event readTournamentReport(std::string_view file, std::size_t maxBytes)
{
    if (file.size() > maxBytes)
        throw ReportError(0, "o arquivo passa de " + sizeText(maxBytes) + ", o limite de um relatório de torneio");
    const std::string text = decodeReportText(file);

    Event event;
    std::map<std::int64_t, Player> players;
    std::int64_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
        ++lineNumber;

        if (line.starts_with("012 "))
            event.name = trim(line.substr(4));
        else if (line.starts_with("022 "))
            event.place = trim(line.substr(4));
        else if (line.starts_with("042 "))
            event.startDate = trim(line.substr(4));
        else if (line.starts_with("052 "))
            event.endDate = trim(line.substr(4));
        if (!line.starts_with("001"))
            continue; // other records, comments, rulers and extensions

        const Record record(line, lineNumber);
        if (const int tab = record.tabColumn())
            record.fail("TAB na coluna " + std::to_string(tab) + ": o registro de jogador usa colunas fixas");
        const std::optional<std::int64_t> rank = startingRank(record);
        if (!rank)
            continue; // a record without a starting rank takes no part
        if (players.contains(*rank))
            record.fail("número inicial repetido (" + columnsText(5, 8) + "): " + std::to_string(*rank));
        players.emplace(*rank, readPlayer(record, *rank));
    }
    if (players.empty())
        throw ReportError(0, "nenhum registro de jogador (001) no arquivo");

    for (auto &[rank, player] : players)
        event.players.push_back(std::move(player));
    for (const Player &player : event.players) {
        for (std::size_t i = 0; i < player.rounds.size(); ++i) {
            const std::int64_t opponent = player.rounds[i].opponent;
            if (opponent != 0 && event.player(opponent) == nullptr) {
                const int first = kFirstRound + static_cast<int>(i) * kRoundWidth;
                throw ReportError(player.line, "o adversário " + std::to_string(opponent) + " (" +
                                                   columnsText(first, first + 3) + ") não é um jogador do torneio");
            }
        }
    }
    return event;
}

} // namespace xadrelo::trf
