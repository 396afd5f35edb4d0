#include "trf/tournament_report.h"

#include "io/files.h"
#include "text/encoding.h"
#include "text/fields.h"
#include "text/lines.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace xadrelo::trf {

using text::ascii;
using text::englishMonth;
using text::trimmed;
using text::validUtf8;

namespace {

std::string sizeText(std::size_t bytes)
{
    constexpr std::size_t mebibyte = std::size_t(1) << 20;
    return bytes % mebibyte == 0 ? std::to_string(bytes / mebibyte) + " MiB" : std::to_string(bytes) + " bytes";
}

std::string columnsText(int first, int last)
{
    return "colunas " + std::to_string(first) + " a " + std::to_string(last);
}

using Columns = text::Columns::Unit;

// A player record with its columns counted in characters, as the format
// means them, or in bytes. A record that ends before a field reads as if
// padded with blanks: editors trim them.
class Record {
public:
    Record(std::string_view line, std::int64_t number, Columns columns = Columns::Characters)
        : line_(line), number_(number), bytes_(columns == Columns::Bytes), columns_(line, columns)
    {
    }

    int columns() const { return static_cast<int>(columns_.size()); }

    // Columns first to last (1-based, inclusive), as far as the record goes.
    std::string_view field(int first, int last) const
    {
        const std::string_view text =
            columns_.slice(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last));
        // Counted in bytes, a field that cuts a character in two is no
        // field: the record was not written that way.
        if (bytes_ && !validUtf8(text))
            fail(columnsText(first, last) + " cortam um caractere ao meio");
        return text;
    }

    // The column of the first TAB, or 0.
    int tabColumn() const
    {
        const std::size_t tab = line_.find('\t');
        if (tab == std::string_view::npos)
            return 0;
        return static_cast<int>(columns_.columnOf(tab)) + 1;
    }

    [[noreturn]] void fail(const std::string &message) const { throw ReportError(number_, message); }

    std::int64_t number() const { return number_; }

private:
    std::string_view line_;
    std::int64_t number_;
    bool bytes_;
    text::Columns columns_;
};

// A field of digits padded with blanks; nullopt when blank.
std::optional<std::int64_t> number(const Record &record, int first, int last, const char *what)
{
    const std::string_view text = trimmed(record.field(first, last));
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
        const std::string_view around = trimmed(record.field(4, 9));
        const std::string_view token = around.substr(0, around.find(' '));
        record.fail("o número inicial não cabe nas " + columnsText(5, 8) + ": '" + std::string(token) + "'");
    }
    const std::optional<std::int64_t> rank = number(record, 5, 8, "o número inicial");
    // A record without its number would take no part, and the players who
    // name it would be blamed for it instead.
    if (!rank)
        record.fail("o número inicial (" + columnsText(5, 8) + ") está em branco");
    if (*rank == 0)
        record.fail("o número inicial (" + columnsText(5, 8) + ") é 0; os números começam em 1");
    return rank;
}

// A column every writer leaves blank between two fields: anything there
// means the fields around it have moved, and every number read past it
// would be read from the wrong columns.
void expectBlank(const Record &record, int column, const std::string &why)
{
    if (record.columns() >= column && record.field(column, column) != " ")
        record.fail("coluna " + std::to_string(column) + " deveria estar em branco (" + why + ")");
}

// The result codes of the format: 1 = 0 a game played, + - a forfeit, W D L
// a game not rated, H F U Z byes and rounds not played; * a round paired but
// not played yet, as TRF-2026 writers mark a tournament in progress.
bool knownResult(char code)
{
    return std::string_view("10=+-WDLHFUZ*").find(code) != std::string_view::npos;
}

Player readPlayer(const Record &record, std::int64_t rank)
{
    Player p;
    p.line = record.number();
    p.startingRank = rank;
    p.sex = trimmed(record.field(10, 10));
    p.title = trimmed(record.field(11, 13));
    p.name = trimmed(record.field(15, 47));
    expectBlank(record, 48, "o nome invade o rating?");
    expectBlank(record, 53, "o rating invade a federação?");
    // Four columns hold at most 9999, so the rating always fits.
    p.rating = static_cast<std::int32_t>(number(record, 49, 52, "o rating").value_or(0));
    p.federation = trimmed(record.field(54, 56));
    p.fideNumber = trimmed(record.field(58, 68));
    p.birthDate = trimmed(record.field(70, 79));
    p.points = trimmed(record.field(81, 84));
    for (int start = kFirstRound; start <= record.columns(); start += kRoundWidth) {
        const std::string roundText = "rodada " + std::to_string(p.rounds.size() + 1);
        for (const int blank : {start - 2, start - 1, start + 4, start + 6})
            expectBlank(record, blank, roundText + " fora das suas colunas?");
        Round round;
        round.opponent = static_cast<std::int32_t>(number(record, start, start + 3, "o adversário").value_or(0));
        if (round.opponent == rank)
            record.fail(roundText + ": o jogador " + std::to_string(rank) + " está emparceirado consigo mesmo (" +
                        columnsText(start, start + 3) + ")");
        const std::string_view colour = trimmed(record.field(start + 5, start + 5));
        round.colour = colour.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(colour[0])));
        if (std::string_view(" WB-").find(round.colour) == std::string_view::npos)
            record.fail(roundText + ": cor desconhecida na coluna " + std::to_string(start + 5) + ": '" +
                        std::string(colour) + "'");
        const std::string_view result = trimmed(record.field(start + 7, start + 7));
        round.result = result.empty() ? 'Z' : static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
        if (!knownResult(round.result))
            record.fail(roundText + ": resultado desconhecido na coluna " + std::to_string(start + 7) + ": '" +
                        std::string(result) + "'");
        p.rounds.push_back(round);
    }
    return p;
}

// A player record, how many columns it spans, and, when it was read in
// bytes, the fault it has in characters.
struct ReadRecord {
    Player player;
    int columns = 0;
    std::optional<ReportError> faultInCharacters;
};

ReadRecord readRecord(const Record &record)
{
    if (const int tab = record.tabColumn())
        record.fail("TAB na coluna " + std::to_string(tab) + ": o registro de jogador usa colunas fixas");
    const std::int64_t rank = *startingRank(record);
    return {readPlayer(record, rank), record.columns(), std::nullopt};
}

// A record counted in characters, as the format means its columns; a UTF-8
// record whose fields stand in their columns only when counted in bytes is
// read in bytes. When neither reads, the fault is told in characters.
ReadRecord readRecord(std::string_view line, std::int64_t number, bool utf8)
{
    std::optional<ReportError> inCharacters;
    try {
        return readRecord(Record(line, number));
    } catch (const ReportError &error) {
        if (!utf8 || ascii(line))
            throw;
        inCharacters = error;
    }
    try {
        ReadRecord record = readRecord(Record(line, number, Columns::Bytes));
        record.faultInCharacters = inCharacters;
        return record;
    } catch (const ReportError &) {
        throw *inCharacters;
    }
}

// Whether a record's fields also stand in their columns counted in bytes.
bool readsInBytes(std::string_view line, std::int64_t number)
{
    try {
        readRecord(Record(line, number, Columns::Bytes));
        return true;
    } catch (const ReportError &) {
        return false;
    }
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

std::optional<int> Player::birthYear() const
{
    // "2010/12/31", "31.12.2010", "31/12/2010", "2010": the four-digit year
    // wherever the writer put it; "31.12.10" says too little.
    return firstYear(birthDate);
}

namespace {

bool leapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::optional<Date> validDate(int year, int month, int day)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const int last = kDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
    if (day > last)
        return std::nullopt;
    return Date{year, month, day};
}

} // namespace

std::optional<Date> parseDate(std::string_view text)
{
    text = trimmed(text);
    // The date's parts: runs of digits and runs of letters; what stands
    // between them only separates.
    const auto kind = [&](std::size_t k) {
        const auto c = static_cast<unsigned char>(text[k]);
        return std::isdigit(c) ? 1 : std::isalpha(c) ? 2 : 0;
    };
    std::vector<std::string_view> parts;
    for (std::size_t i = 0; i < text.size();) {
        if (kind(i) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && kind(end) == kind(i))
            ++end;
        parts.push_back(text.substr(i, end - i));
        i = end;
    }
    if (parts.size() != 3)
        return std::nullopt;
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 4 && std::all_of(part.begin(), part.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
    };
    const auto value = [](std::string_view part) { return std::stoi(std::string(part)); };
    if (digits(parts[0]) && digits(parts[1]) && digits(parts[2])) {
        if (parts[0].size() == 4 && parts[2].size() <= 2) // 2020/05/10
            return validDate(value(parts[0]), value(parts[1]), value(parts[2]));
        if (parts[2].size() == 4 && parts[0].size() <= 2) // 10/05/2020, 10.05.2020
            return validDate(value(parts[2]), value(parts[1]), value(parts[0]));
        return std::nullopt;
    }
    if (digits(parts[0]) && parts[0].size() <= 2 && digits(parts[2]) && parts[2].size() == 4) // 10 May 2020
        if (const int month = englishMonth(parts[1]))
            return validDate(value(parts[2]), month, value(parts[0]));
    if (digits(parts[1]) && parts[1].size() <= 2 && digits(parts[2]) && parts[2].size() == 4) // May 10, 2020
        if (const int month = englishMonth(parts[0]))
            return validDate(value(parts[2]), month, value(parts[1]));
    return std::nullopt;
}

Arbiter arbiterOf(std::string_view text)
{
    text = trimmed(text);
    std::string_view id = text;
    std::size_t cut = 0;
    if (text.ends_with(')')) { // "IA Name (22232540)"
        const std::size_t open = text.rfind('(');
        if (open == std::string_view::npos)
            return {std::string(text), {}};
        id = trimmed(text.substr(open + 1, text.size() - open - 2));
        cut = open;
    } else { // "IA Name 22232540"
        const std::size_t blank = text.find_last_of(" \t");
        if (blank == std::string_view::npos)
            return {std::string(text), {}};
        id = text.substr(blank + 1);
        cut = blank;
    }
    // Four to twelve digits, as FIDE's IDs have had; a number that is part
    // of a name ("II") or a date is not one.
    const bool digits =
        id.size() >= 4 && id.size() <= 12 && id.find_first_not_of("0123456789") == std::string_view::npos;
    const std::string_view name = trimmed(text.substr(0, cut));
    if (!digits || name.empty())
        return {std::string(text), {}};
    return {std::string(name), std::string(id)};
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

namespace {

// A header record's text: the code, then a blank or a TAB (some writers put
// one there), then the text.
std::optional<std::string_view> headerText(std::string_view line, std::string_view code)
{
    if (line.size() < 4 || !line.starts_with(code) || (line[3] != ' ' && line[3] != '\t'))
        return std::nullopt;
    return trimmed(line.substr(4));
}

// What a result code says a player did, for a message naming both sides.
std::string claimText(std::int64_t player, char result, std::int64_t opponent)
{
    const std::string a = std::to_string(player), b = std::to_string(opponent);
    switch (result) {
    case '1':
        return a + " venceu " + b;
    case '0':
        return a + " perdeu para " + b;
    case '=':
        return a + " empatou com " + b;
    case '+':
        return a + " venceu " + b + " por W.O.";
    case '-':
        return a + " perdeu para " + b + " por W.O.";
    case 'W':
        return a + " venceu " + b + " sem rating";
    case 'D':
        return a + " empatou com " + b + " sem rating";
    case 'L':
        return a + " perdeu para " + b + " sem rating";
    case '*':
        return a + " ainda não jogou com " + b;
    default:
        return a + " não jogou com " + b;
    }
}

// Whether a code is a game between two players, played or forfeited.
bool aGame(char result)
{
    return std::string_view("10=+-WDL").find(result) != std::string_view::npos;
}

bool forfeit(char result)
{
    return result == '+' || result == '-';
}

// The result the opponent must have recorded for a game recorded as result.
bool fits(char result, char other)
{
    switch (result) {
    case '1':
        return other == '0';
    case '0':
        return other == '1';
    case '=':
        return other == '=';
    case '+':
        return other == '-';
    case '-':
        return other == '+' || other == '-'; // both forfeited
    case 'W':
        return other == 'L';
    case 'L':
        return other == 'W';
    case 'D':
        return other == 'D';
    default:
        return true;
    }
}

// Every game as both players recorded it: the same round, each naming the
// other, opposite colours where both give one, and results that fit. The
// rating of a game recorded twice differently would depend on which line is
// believed.
void checkPairings(const Event &event)
{
    for (const Player &p : event.players) {
        for (std::size_t i = 0; i < p.rounds.size(); ++i) {
            const Round &mine = p.rounds[i];
            if (mine.opponent == 0 || !aGame(mine.result))
                continue;
            const Player &q = *event.player(mine.opponent);
            const std::string round = "rodada " + std::to_string(i + 1) + ": ";
            const std::string claim = round + "a linha " + std::to_string(p.line) + " diz que " +
                                      claimText(p.startingRank, mine.result, q.startingRank) + ", a linha " +
                                      std::to_string(q.line);
            const std::int64_t first = std::min(p.line, q.line);
            if (i >= q.rounds.size() || q.rounds[i].opponent == 0) {
                // A forfeit is never rated: written by one side only, the
                // other giving a bye or nothing, it changes no figure of either.
                if (forfeit(mine.result))
                    continue;
                throw ReportError::unprefixed(first, claim + " não dá partida de " + std::to_string(q.startingRank) +
                                                         " nessa rodada");
            }
            const Round &theirs = q.rounds[i];
            if (theirs.opponent != p.startingRank)
                throw ReportError::unprefixed(first, claim + " diz que " + std::to_string(q.startingRank) +
                                                         " jogou com " + std::to_string(theirs.opponent));
            if (!fits(mine.result, theirs.result))
                throw ReportError::unprefixed(first, claim + " diz que " +
                                                         claimText(q.startingRank, theirs.result, p.startingRank));
            if ((mine.colour == 'W' || mine.colour == 'B') && mine.colour == theirs.colour)
                throw ReportError::unprefixed(first, round + "as linhas " + std::to_string(std::min(p.line, q.line)) +
                                                         " e " + std::to_string(std::max(p.line, q.line)) + " dão as " +
                                                         (mine.colour == 'W' ? "brancas" : "pretas") + " a " +
                                                         std::to_string(p.startingRank) + " e a " +
                                                         std::to_string(q.startingRank));
        }
    }
}

} // namespace

namespace {

// What any reader refuses before reading a line: a file too large to be an
// event, or one in UTF-16, which no line of would read.
void checkReadable(std::string_view file, std::size_t maxBytes)
{
    if (file.size() > maxBytes)
        throw ReportError(0, "o arquivo passa de " + sizeText(maxBytes) + ", o limite de um relatório de torneio");
    if (text::looksLikeUtf16(file))
        throw ReportError(0, "o arquivo está em UTF-16; salve-o como UTF-8 ou Windows-1252");
}

// The event's own records (name, place, federation, dates, players, type,
// rounds announced, chief arbiter, time control) into event.
void readEventRecord(std::string_view line, Event &event)
{
    if (const auto name = headerText(line, "012"))
        event.name = *name;
    else if (const auto place = headerText(line, "022"))
        event.place = *place;
    else if (const auto startDate = headerText(line, "042"))
        event.startDate = *startDate;
    else if (const auto endDate = headerText(line, "052"))
        event.endDate = *endDate;
    else if (const auto arbiter = headerText(line, "102"))
        event.chiefArbiter = *arbiter;
    else if (const auto deputy = headerText(line, "112"); deputy && !deputy->empty())
        event.deputyArbiters.emplace_back(*deputy);
    else if (const auto federation = headerText(line, "032"))
        event.federation = *federation;
    else if (const auto count = headerText(line, "062"))
        event.playerCount = *count;
    else if (const auto type = headerText(line, "092"))
        event.type = *type;
    else if (const auto rounds = headerText(line, "XXR"))
        event.plannedRounds = *rounds;
    else if (const auto timeControl = headerText(line, "122"))
        event.timeControl = *timeControl;
}

// The player records as they come, with what the whole file says of them:
// whether its writer padded in bytes, and whether it looks cut off.
class PlayerRecords {
public:
    // A line with anything on it: the last such is where a cut file ends.
    void lineWithText(std::int64_t lineNumber)
    {
        lastLine_ = lineNumber;
        lastIsShortRecord_ = false;
    }

    void add(std::string_view line, std::int64_t lineNumber, bool utf8)
    {
        // Blanks or a TAB after the last field are padding, not a field.
        line = line.substr(0, line.find_last_not_of(" \t") + 1);
        ReadRecord record = readRecord(line, lineNumber, utf8);
        // A writer pads every record alike: once one record with letters
        // beyond ASCII stands in character columns and not in byte columns,
        // a record that reads only in bytes is a fault of its own (a letter
        // taken out of a name), not the mark of a byte-padding writer.
        if (record.faultInCharacters) {
            if (!byteRecordFault_)
                byteRecordFault_ = record.faultInCharacters;
        } else if (!characterColumnsSeen_ && utf8 && !ascii(line) && !readsInBytes(line, lineNumber)) {
            characterColumnsSeen_ = true;
        }
        if (byteRecordFault_ && characterColumnsSeen_)
            throw *byteRecordFault_;
        record.player.byteColumns = record.faultInCharacters.has_value();
        const std::int64_t rank = record.player.startingRank;
        if (players_.contains(rank))
            throw ReportError(lineNumber,
                              "número inicial repetido (" + columnsText(5, 8) + "): " + std::to_string(rank));
        players_.emplace(rank, std::move(record.player));
        lastIsShortRecord_ = record.columns < longestRecord_;
        longestRecord_ = std::max(longestRecord_, record.columns);
    }

    // The players in starting-rank order into event, every opponent one of
    // them.
    void moveInto(Event &event)
    {
        if (players_.empty())
            throw ReportError(0, "nenhum registro de jogador (001) no arquivo");
        for (auto &[rank, player] : players_)
            event.players.push_back(std::move(player));
        checkOpponentsExist(event);
    }

private:
    void checkOpponentsExist(const Event &event) const
    {
        const std::int64_t highestRank = event.players.back().startingRank;
        for (const Player &player : event.players) {
            for (std::size_t i = 0; i < player.rounds.size(); ++i) {
                const std::int64_t opponent = player.rounds[i].opponent;
                if (opponent == 0 || event.player(opponent) != nullptr)
                    continue;
                // An interrupted download: the records of the players named
                // never arrived.
                if (lastIsShortRecord_ && opponent > highestRank)
                    throw ReportError(lastLine_, "o arquivo parece cortado nesta linha, a última: ela termina antes "
                                                 "das outras, e há adversários acima de " +
                                                     std::to_string(highestRank) + ", o maior número inicial");
                const int first = kFirstRound + static_cast<int>(i) * kRoundWidth;
                throw ReportError(player.line, "o adversário " + std::to_string(opponent) + " (" +
                                                   columnsText(first, first + 3) + ") não é um jogador do torneio");
            }
        }
    }

    std::map<std::int64_t, Player> players_;
    // The last line with anything on it, and whether it is a player record
    // that ends before the longest one: the mark of a file cut off.
    std::int64_t lastLine_ = 0;
    bool lastIsShortRecord_ = false;
    int longestRecord_ = 0;
    std::optional<ReportError> byteRecordFault_;
    bool characterColumnsSeen_ = false;
};

} // namespace

Event readTournamentReport(std::string_view file, std::size_t maxBytes)
{
    checkReadable(file, maxBytes);
    // A file already in UTF-8 is read where it lies: a second copy of a large
    // event would double what reading it costs. Otherwise each line is
    // decoded on its own as it is read.
    const std::string_view bytes = text::withoutByteOrderMark(file);
    const bool allUtf8 = validUtf8(bytes);
    std::string decoded;

    Event event;
    PlayerRecords records;
    text::Lines lines(bytes);
    for (std::string_view line; lines.next(line);) {
        const bool utf8 = allUtf8 || validUtf8(line);
        if (!utf8) {
            decoded.clear();
            text::appendWindows1252(decoded, line);
            line = decoded;
        }
        if (!trimmed(line).empty())
            records.lineWithText(lines.number());
        readEventRecord(line, event);
        if (line.starts_with("001"))
            records.add(line, lines.number(), utf8);
        // Other records, comments, rulers and extensions are passed over.
    }
    records.moveInto(event);
    checkPairings(event);
    return event;
}

Event readReportFile(const std::string &path, const std::optional<std::string> &named)
{
    const std::string bytes = io::readWholeFile(path, kMaxReportBytes);
    try {
        return readTournamentReport(bytes);
    } catch (ReportError &e) {
        e.nameFile(named ? *named : path);
        throw;
    }
}

} // namespace xadrelo::trf
