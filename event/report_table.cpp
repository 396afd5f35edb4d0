/*
 * Turns the figures of an event or a period into the typed cells, column titles and column orders
 * of a report table. ReportTable reads one event's EventRatings and PeriodReportTable a
 * RatingPeriod; both send the columns of FIDE's rule through fideCell, so that the two tables
 * agree. A text cell refers to characters kept elsewhere, so texts that have to be composed are
 * held by the table, one per row. ReportTable makes them again in listChanged, which has to run
 * after each change of list, while PeriodReportTable makes them once. The free functions at the
 * end name a period's events and lay out its columns.
 */
#include "event/report_table.h"
#include "event/texts.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace xadrelo::event {

namespace {

// Each column's titles beside its name: a column with none, or out of its
// place, does not compile.
struct TitledColumn {
    // Used only to check the row's place at compile time; lookups go by position.
    ReportColumn column;
    ColumnTitles titles;
};

// Row i belongs to the ReportColumn whose value is i. A row gives the screen title, which may
// break at a newline, the file's title on one line, a short lower-case name, the tooltip, which
// may be empty, and whether the column is numeric.
constexpr TitledColumn kTitles[] = {
    {ReportColumn::Number, {"Nº", "Nº", "nº inicial", "Número inicial", true}},
    {ReportColumn::Name, {"Nome", "Nome", "nome", "", false}},
    {ReportColumn::Title, {"Título", "Título", "título", "", false}},
    {ReportColumn::Federation, {"Fed.", "Fed.", "federação", "Federação", false}},
    {ReportColumn::Rating, {"Rating", "Rating", "rating anterior", "Rating antes do torneio", true}},
    {ReportColumn::Games, {"Partidas", "Partidas", "partidas", "Partidas jogadas contra adversários com rating", true}},
    {ReportColumn::Points, {"Pontos", "Pontos", "pontos contados", "Pontos nas partidas contadas", true}},
    {ReportColumn::Performance,
     {"Desempenho", "Desempenho", "desempenho", "Rating de desempenho: média dos adversários + dp(p)", true}},
    {ReportColumn::NewRating,
     {"Novo rating\nadv. médio", "Novo rating (adv. médio)", "novo rating",
      "Novo rating pelo método do adversário médio", true}},
    {ReportColumn::Change,
     {"Variação\nadv. médio", "Variação (adv. médio)", "variação", "Variação pelo método do adversário médio", true}},
    {ReportColumn::FideK,
     {"K\nFIDE", "K (FIDE)", "K", "K da regra atual da FIDE; F2 ou duplo clique para mudar", true}},
    {ReportColumn::FideGames,
     {"Partidas\nFIDE", "Partidas (FIDE)", "partidas", "Partidas que a regra da FIDE conta", true}},
    {ReportColumn::FidePoints,
     {"Pontos\nFIDE", "Pontos (FIDE)", "pontos contados", "Pontos nas partidas que a regra da FIDE conta", true}},
    {ReportColumn::FideChange,
     {"Variação\nFIDE", "Variação (FIDE)", "variação", "Variação pela regra atual da FIDE, partida a partida", true}},
    {ReportColumn::FideNewRating,
     {"Novo rating\nFIDE", "Novo rating (FIDE)", "novo rating", "Novo rating pela regra atual da FIDE", true}},
    {ReportColumn::FirstRating,
     {"Rating\ninicial", "Rating inicial", "rating inicial", "Rating inicial estimado para jogador sem rating", true}},
    {ReportColumn::Note, {"Observação", "Observação", "observação", "", false}},
    {ReportColumn::FideId, {"ID FIDE", "ID FIDE", "ID FIDE", "Número do jogador na FIDE", false}},
    {ReportColumn::BirthYear, {"Nasc.", "Nascimento", "nascimento", "Ano de nascimento", true}},
    {ReportColumn::FileScore,
     {"Pontos no\ntorneio", "Pontos no torneio", "pontos no torneio", "Os pontos do torneio, como o arquivo os dá",
      true}},
    {ReportColumn::AverageOpponent,
     {"Ra", "Ra", "Ra", "Média dos ratings dos adversários que a regra da FIDE conta", true}},
    {ReportColumn::Expected,
     {"Pontos\nesperados", "Pontos esperados (FIDE)", "pontos esperados", "A soma de PD nas partidas contadas", true}},
    {ReportColumn::KSource, {"Origem\ndo K", "Origem do K", "origem do K", "De onde vem o K da regra da FIDE", false}},
    {ReportColumn::Observation,
     {"Observação", "Observação", "observação", "Por que não há rating inicial, ou por que foi limitado", false}},
    {ReportColumn::Events, {"Torneios", "Torneios", "torneios", "Torneios do período que o jogador jogou", true}},
    {ReportColumn::InList,
     {"Na lista", "Na lista", "na lista",
      "O que a lista FIDE em vigor diz onde difere do arquivo; o título, a federação e o nascimento em branco no "
      "arquivo vêm dela",
      false}},
    {ReportColumn::FideRating,
     {"Rating\nFIDE", "Rating (FIDE)", "rating anterior", "O rating que a regra da FIDE lê", true}},
    {ReportColumn::Norms,
     {"Normas", "Normas", "normas",
      "As normas de título (GM, IM, WGM, WIM) feitas; senão, a mais próxima ou o que falta nas rodadas restantes "
      "(Ctrl+N: o certificado)",
      false}},
};

constexpr bool everyColumnInOrder()
{
    // The sizes are compared first, so that the loop cannot read past a table that is too short.
    if (std::size(kTitles) != kReportColumns)
        return false;
    for (std::size_t i = 0; i < kReportColumns; ++i)
        if (kTitles[i].column != static_cast<ReportColumn>(i))
            return false;
    return true;
}
// A new column needs its row at the same position as its enumerator; a row missing or swapped
// stops the build here instead of putting one column's title over another's figures.
static_assert(everyColumnInOrder(), "kTitles holds a row for each ReportColumn, in its order");

// The tournament score as files write it ("4.5", "4,5", "4"), in halves.
std::optional<std::int64_t> scoreHalves(std::string_view text)
{
    // Halves keep the score a whole number. "4,5" reads 4, then a comma and a single 5, and gives
    // 2 * 4 + 1 = 9; "4" gives 8. An empty text, ".5" or "4.25" gives nullopt.
    std::int64_t whole = 0;
    std::size_t i = 0;
    // At most four digits are read, which keeps the number small: "12345" stops with one digit
    // left over and falls through to nullopt. The cast is needed because isdigit is undefined for
    // a negative char, such as a byte of an accented letter may be.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i < 4; ++i)
        whole = whole * 10 + (text[i] - '0');
    if (i == 0)
        return std::nullopt;
    if (i == text.size())
        return 2 * whole;
    // Exactly one character may follow the separator, and only a 0 or a 5, as a score moves by
    // halves.
    if ((text[i] == '.' || text[i] == ',') && i + 2 == text.size() && (text[i + 1] == '0' || text[i + 1] == '5'))
        return 2 * whole + (text[i + 1] == '5' ? 1 : 0);
    return std::nullopt;
}

Cell whole(std::int64_t value)
{
    return {CellKind::Whole, value, {}};
}

// No value gives an empty cell and not a zero, so a reader can tell an unknown figure from one
// that is 0.
Cell whole(const std::optional<std::int64_t> &value)
{
    return value ? whole(*value) : Cell{};
}

// The characters are not copied: they must outlive the cell, so a string made on the spot must not
// be passed here.
Cell text(std::string_view value)
{
    return value.empty() ? Cell{} : Cell{CellKind::Text, 0, value};
}

// What the columns of FIDE's rule read, for an event's player or a
// period's: one place, so that a period of one event gives its event's
// cells.
struct FideView {
    std::int32_t rating; // 0: unrated
    bool rated;          // by FIDE's rule
    std::int32_t k;
    FideKReason kReason;
    std::int64_t games; // counted by FIDE's rule
    std::int64_t halves;
    // A reference, so the view must not outlive the figures it was made from; both callers build
    // it within the call to fideCell.
    const std::optional<FideFigures> &fide;
};

// Blank and zero differ here. Games and points are shown even at 0 and for an unrated player, K
// and its source only for a player the rule rates, and the change, new rating and expected score
// only when there are finished figures.
Cell fideCell(ReportColumn column, const FideView &v)
{
    switch (column) {
    case ReportColumn::Rating:
    case ReportColumn::FideRating:
        return v.rating != 0 ? whole(v.rating) : Cell{};
    case ReportColumn::FideK:
        // A player FIDE's rule does not rate has no K.
        return v.rated ? whole(v.k) : Cell{};
    case ReportColumn::FideGames:
        return whole(v.games);
    case ReportColumn::FidePoints:
        return {CellKind::Halves, v.halves, {}};
    case ReportColumn::FideChange:
        return v.fide ? Cell{CellKind::SignedHundredths, v.fide->change, {}} : Cell{};
    case ReportColumn::FideNewRating:
        return v.fide ? whole(v.fide->newRating) : Cell{};
    // In hundredths of a point, where a half is 50. With 3 halves and a sum of dR of +20, it is 3
    // * 50 - 20 = 130, an expected score of 1.30.
    case ReportColumn::Expected:
        // The score less the sum of dR = score - PD.
        return v.fide ? Cell{CellKind::Hundredths, v.fide->halves * 50 - v.fide->sum, {}} : Cell{};
    case ReportColumn::KSource:
        return v.rated ? text(kSourceText(v.kReason, v.k)) : Cell{};
    default:
        return {};
    }
}

} // namespace

// Codes are matched exactly, case included. Any other text, an empty one or "GM" already written
// out, comes back unchanged, so the result then lives only as long as the argument's characters.
std::string_view titleText(std::string_view title)
{
    // The array ends with the call, but its views point at string literals, which last for the
    // whole program, so returning one is sound.
    constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
        {"g", "GM"}, {"m", "IM"}, {"f", "FM"}, {"c", "CM"}, {"wg", "WGM"}, {"wm", "WIM"}, {"wf", "WFM"}, {"wc", "WCM"},
    };
    for (const auto &[code, text] : kTitles)
        if (title == code)
            return text;
    return title;
}

std::string dayText(const trf::Date &day)
{
    // Day and month are padded to two digits and the year to four: 7 March 2024 gives
    // "07/03/2024". Even three ints of 11 characters, with the slashes and the final null, take 36
    // of the 48 bytes.
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.day, day.month, day.year);
    return text;
}

namespace {

// A date that reads takes one form however the file wrote it; one that does not is shown as
// written rather than lost.
std::string dateText(const std::string &written, const std::optional<trf::Date> &date)
{
    return date ? dayText(*date) : written;
}

} // namespace

// RatingPeriod also compares these texts to find the same event given twice, so a change of form
// here must still give equal dates equal texts.
std::string datesText(const trf::Event &event)
{
    const std::string start = dateText(event.startDate, event.start());
    const std::string end = dateText(event.endDate, event.end());
    // One day, or only one date given, is written once. With neither, the result is empty, which
    // callers take as no dates.
    if (start.empty() || end.empty() || start == end)
        return start.empty() ? end : start;
    return start + " a " + end;
}

// The index is not checked, so the column must be one that has a row in kTitles. The reference is
// to a constant and stays valid.
const ColumnTitles &titlesOf(ReportColumn column)
{
    return kTitles[static_cast<std::size_t>(column)].titles;
}

// Only the address is kept: the ratings must outlive the table. The texts are made at once, so
// that cell can be asked straight away.
ReportTable::ReportTable(const EventRatings &ratings) : ratings_(&ratings)
{
    listChanged();
}

void ReportTable::listChanged()
{
    // Kept rather than made per cell: a cell's text lives until the list
    // changes. Most players' is empty.
    inList_.clear();
    // All the vectors are emptied before the test for a list. An empty vector is how cell knows
    // that nothing was prepared, and it then uses the plain note or a blank; leftovers from an
    // earlier list would be shown as current.
    offList_.clear();
    note_.clear();
    observation_.clear();
    // Nothing below fills the norms again, so their column stays blank until they are set anew.
    norms_.clear(); // counted on the other list's figures
    const lists::PlayerList *list = ratings_->list();
    if (list == nullptr)
        return;
    // Each row adds one entry to each of these vectors, even an empty text, because cell looks
    // them up by row number.
    for (std::size_t row = 0; row < rows(); ++row) {
        inList_.push_back(inListText(ratings_->listDifferences(row)));
        const PerformanceFigures &f = ratings_->figures(row).performance;
        // Empty unless the player's basis is marked offList; then it tells so with his FIDE number
        // and the list's month.
        const std::string reason =
            ratings_->basis(row).offList ? offListText(ratings_->event().players[row].fideNumber, list->month()) : "";
        // Puts the off-list reason before a note, with "; " only when both have text; with one of
        // them empty the other stands alone.
        const auto led = [&](std::string_view note) {
            return reason.empty() || note.empty() ? reason + std::string(note) : reason + "; " + std::string(note);
        };
        note_.push_back(led(firstRatingNoteText(f.note)));
        // Unlike the Note column, this one leaves out the note of a player who simply got a first
        // rating: it is for why there is none, or why it was limited. The off-list reason still
        // shows.
        observation_.push_back(led(f.note == FirstRatingNote::Rated ? "" : firstRatingNoteText(f.note)));
    }
}

bool ReportTable::shows(ReportColumn column) const
{
    return column != ReportColumn::InList || ratings_->list() != nullptr;
}

// The row is that of the event's player list and is not checked. Text cells refer to the event, to
// the ratings or to this table's vectors, so none should be kept across a call of listChanged.
Cell ReportTable::cell(std::size_t row, ReportColumn column) const
{
    const trf::Player &player = ratings_->event().players[row];
    const PlayerFigures &p = ratings_->figures(row);
    switch (column) {
    case ReportColumn::Number:
        return whole(player.startingRank);
    case ReportColumn::Name:
        return text(player.name);
    case ReportColumn::Title:
        return text(titleText(ratings_->title(row)));
    case ReportColumn::Federation:
        return text(ratings_->federation(row));
    // Not the same source as FideRating below: this is the rating the event is reported with, the
    // other the one FIDE's rule reads, and they are asked of the ratings separately.
    case ReportColumn::Rating:
        return ratings_->rating(row) != 0 ? whole(ratings_->rating(row)) : Cell{};
    case ReportColumn::FideRating:
    case ReportColumn::FideK:
    case ReportColumn::FideGames:
    case ReportColumn::FidePoints:
    case ReportColumn::FideChange:
    case ReportColumn::FideNewRating:
    case ReportColumn::Expected:
    case ReportColumn::KSource:
        return fideCell(column, {ratings_->fideRating(row), p.fideRated, p.fideK, p.fideKReason, p.performance.games,
                                 p.performance.halves, p.fide});
    // These are the player's own counts, while FideGames and FidePoints take theirs from the
    // performance figures; the two pairs can differ and must not be swapped.
    case ReportColumn::Games:
        return whole(p.games);
    case ReportColumn::Points:
        return {CellKind::Halves, p.halves, {}};
    case ReportColumn::Performance:
        return whole(p.performance.performance);
    case ReportColumn::NewRating:
        return p.averageMethod ? whole(p.averageMethod->newRatingValue()) : Cell{};
    case ReportColumn::Change:
        // The change is the new rating less the old: both whole numbers.
        return p.averageMethod
                   ? Cell{CellKind::SignedWhole, p.averageMethod->newRatingValue() - ratings_->rating(row), {}}
                   : Cell{};
    case ReportColumn::FirstRating:
        return whole(p.performance.firstRating);
    case ReportColumn::Note:
        // With a list in force the note comes from the prepared texts, where the off-list reason
        // has been put in front; without one it is the plain note.
        return note_.empty() ? text(firstRatingNoteText(p.performance.note)) : text(note_[row]);
    case ReportColumn::FideId:
        return text(player.fideNumber);
    case ReportColumn::BirthYear:
        return whole(ratings_->birthYear(row));
    case ReportColumn::FileScore:
        if (const std::optional<std::int64_t> halves = scoreHalves(player.points))
            return {CellKind::Halves, *halves, {}};
        return text(player.points); // as written, when it is no score we can read
    case ReportColumn::AverageOpponent:
        return whole(p.performance.averageOpponent);
    case ReportColumn::Observation:
        if (!observation_.empty())
            return text(observation_[row]);
        return p.performance.note == FirstRatingNote::Rated ? Cell{} : text(firstRatingNoteText(p.performance.note));
    case ReportColumn::Events:
        return whole(1);
    case ReportColumn::InList:
        return inList_.empty() ? Cell{} : text(inList_[row]);
    case ReportColumn::Norms:
        return norms_.empty() ? Cell{} : text(norms_[row]);
    // There is no default, so that a compiler that checks switches over an enum can warn of a new
    // column not handled here. Count is no column and gives a blank cell.
    case ReportColumn::Count:
        break;
    }
    return {};
}

// The period must outlive the table. Its list is fixed when it is built, so the texts are made
// once, and there is no listChanged here.
PeriodReportTable::PeriodReportTable(const RatingPeriod &period) : period_(&period)
{
    if (period.list() != nullptr)
        for (std::size_t row = 0; row < rows(); ++row)
            inList_.push_back(inListText(listDifferences(row)));
}

const std::vector<ListDifference> &PeriodReportTable::listDifferences(std::size_t row) const
{
    // A player always has at least one entry, because gatherPlayers adds one as it makes him, so
    // front is sound. His first event speaks for him here, as it does for his title and federation
    // below.
    const PeriodEntry &first = period_->players()[row].entries.front();
    return period_->eventRatings(first.event).listDifferences(first.player);
}

bool PeriodReportTable::shows(ReportColumn column) const
{
    return column != ReportColumn::InList || period_->list() != nullptr;
}

Cell PeriodReportTable::cell(std::size_t row, ReportColumn column) const
{
    const PeriodPlayer &p = period_->players()[row];
    const PeriodEntry &first = p.entries.front();
    // The player's record in his first event, found by the entry's two indexes: the event's place
    // in the period, then the player's place in that event.
    const trf::Player &player = period_->event(first.event).event->players[first.player];
    switch (column) {
    case ReportColumn::Number:
        // A starting rank is one event's: it numbers the row only in a
        // period of one event.
        return period_->eventCount() == 1 ? whole(player.startingRank) : Cell{};
    case ReportColumn::Name:
        return text(p.name);
    case ReportColumn::Title:
        return text(titleText(period_->eventRatings(first.event).title(first.player)));
    case ReportColumn::Federation:
        return text(period_->eventRatings(first.event).federation(first.player));
    case ReportColumn::FideId:
        return text(player.fideNumber);
    case ReportColumn::BirthYear:
        return p.birthYear ? whole(*p.birthYear) : Cell{};
    case ReportColumn::Events:
        // An ID may stand only once in an event, so the entries count distinct events. A player
        // without an ID is never joined to another event's and always shows 1.
        return whole(static_cast<std::int64_t>(p.entries.size()));
    case ReportColumn::Rating:
    case ReportColumn::FideRating:
    case ReportColumn::FideK:
    case ReportColumn::FideGames:
    case ReportColumn::FidePoints:
    case ReportColumn::FideChange:
    case ReportColumn::FideNewRating:
    case ReportColumn::Expected:
    case ReportColumn::KSource:
        return fideCell(column, {p.rating, p.fideRated, p.fideK, p.fideKReason, p.games, p.halves, p.fide});
    case ReportColumn::InList:
        return inList_.empty() ? Cell{} : text(inList_[row]);
    // Figures that belong to a single event, such as the average opponent method's, the
    // performance or the file's score, are blank for a period. A new column is also blank here
    // until it is given a case, with no warning.
    default:
        return {};
    }
}

Cell PeriodReportTable::cell(std::size_t row, PeriodColumn column) const
{
    // A column without an event is about the whole period and goes to the other overload; one with
    // an event can hold only that event's games or points.
    if (!column.event)
        return cell(row, column.column);
    // A player who is not in the event has no entry and gets a blank cell, while one who played
    // there without a counted game gets 0.
    for (const PeriodEntry &entry : period_->players()[row].entries)
        if (entry.event == *column.event) {
            if (column.column == ReportColumn::FideGames)
                return whole(entry.games);
            if (column.column == ReportColumn::FidePoints)
                return {CellKind::Halves, entry.halves, {}};
        }
    return {};
}

std::string eventTag(std::size_t event)
{
    // Events are indexed from 0 and tagged from 1: index 0 is "T1".
    return "T" + std::to_string(event + 1);
}

namespace {

// The period's own counts stand beside each event's: named for the period,
// not for the rule, which every column of the window follows.
constexpr ColumnTitles kPeriodGames = {"Partidas\nno período", "Partidas (período)", "partidas",
                                       "Partidas que a regra da FIDE conta em todo o período", true};
constexpr ColumnTitles kPeriodPoints = {"Pontos\nno período", "Pontos (período)", "pontos contados",
                                        "Pontos nas partidas que a regra da FIDE conta em todo o período", true};

} // namespace

// Returns strings of its own rather than views, because the titles of an event's columns are put
// together here with its tag and have no lasting storage.
PeriodColumnTitles PeriodReportTable::titles(PeriodColumn column) const
{
    if (!column.event) {
        // Only the two counts that also appear for each event take the period's wording; the other
        // columns keep the titles they have in an event's table.
        const ColumnTitles &t = column.column == ReportColumn::FideGames    ? kPeriodGames
                                : column.column == ReportColumn::FidePoints ? kPeriodPoints
                                                                            : titlesOf(column.column);
        return {std::string(t.screen), std::string(t.file), std::string(t.tooltip), t.numeric};
    }
    const std::string tag = eventTag(*column.event);
    // The headings have room only for the tag, so the tooltip tells which event it stands for.
    const std::string event = periodEventText(*period_, *column.event);
    if (column.column == ReportColumn::FideGames)
        return {"Partidas\n" + tag, "Partidas " + tag, "Partidas que a regra da FIDE conta em " + tag + ": " + event,
                true};
    return {"Pontos\n" + tag, "Pontos " + tag, "Pontos nas partidas que a regra da FIDE conta em " + tag + ": " + event,
            true};
}

namespace {

void addEventColumns(std::vector<PeriodColumn> &columns, std::size_t events)
{
    // Each event's games and points stay side by side: T1 games, T1 points, T2 games, T2 points.
    for (std::size_t e = 0; e < events; ++e) {
        columns.push_back({ReportColumn::FideGames, e});
        columns.push_back({ReportColumn::FidePoints, e});
    }
}

std::vector<PeriodColumn> periodColumns(std::initializer_list<ReportColumn> player, std::size_t events,
                                        std::initializer_list<ReportColumn> period)
{
    // The player's columns come first, then two for each event, then the period's. An empty event
    // marks a column of the whole period, which is how cell and titles tell the period's games
    // from one event's.
    std::vector<PeriodColumn> columns;
    for (const ReportColumn column : player)
        columns.push_back({column, {}});
    addEventColumns(columns, events);
    for (const ReportColumn column : period)
        columns.push_back({column, {}});
    return columns;
}

} // namespace

// With two events this gives 5 + 4 + 6 = 15 columns. InList is among them even when there is no
// list; shows tells whether it has anything to say.
std::vector<PeriodColumn> periodWindowColumns(std::size_t events)
{
    return periodColumns(
        {ReportColumn::FideId, ReportColumn::Name, ReportColumn::Title, ReportColumn::Federation, ReportColumn::Rating},
        events,
        {ReportColumn::FideGames, ReportColumn::FidePoints, ReportColumn::FideK, ReportColumn::FideChange,
         ReportColumn::FideNewRating, ReportColumn::InList});
}

// The window's columns and three more, the birth year, the source of K and the expected score, so
// that the change can be followed from the file alone: 6 + 4 + 8 = 18 columns for two events.
std::vector<PeriodColumn> periodFileColumns(std::size_t events)
{
    return periodColumns({ReportColumn::FideId, ReportColumn::Name, ReportColumn::Title, ReportColumn::Federation,
                          ReportColumn::BirthYear, ReportColumn::Rating},
                         events,
                         {ReportColumn::FideGames, ReportColumn::FidePoints, ReportColumn::FideK, ReportColumn::KSource,
                          ReportColumn::Expected, ReportColumn::FideChange, ReportColumn::FideNewRating,
                          ReportColumn::InList});
}

std::string periodEventName(const RatingPeriod &period, std::size_t event)
{
    const PeriodEvent &e = period.event(event);
    // The label, which is how the user named the event, stands in for a name the file leaves
    // blank.
    return e.event->name.empty() ? e.label : e.event->name;
}

std::string periodEventText(const RatingPeriod &period, std::size_t event)
{
    const PeriodEvent &e = period.event(event);
    std::string text = periodEventName(period, event);
    // Place and dates are added only where they are given, each with its separator before it, so a
    // missing one leaves no stray dot: "Name · Place · 01/03/2024 a 05/03/2024", or just the name.
    for (const std::string &fact : {e.event->place, datesText(*e.event)})
        if (!fact.empty())
            text += " · " + fact;
    return text;
}

} // namespace xadrelo::event
