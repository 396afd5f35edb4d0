#include "event/title_norms.h"

#include "arith/fide_rating.h"
#include "arith/performance.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <map>
#include <tuple>

namespace xadrelo::event {

namespace {

// Federation numbers that are no federation of their own.
constexpr std::int32_t kFid = -1;           // accepted, never foreign (1.4.2a)
constexpr std::int32_t kNoFederation = -2;  // neither the file nor the list says one
constexpr std::int32_t kNotFideMember = -3; // NON: of no FIDE federation (1.4.2a)

std::string upperTrimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::string upper(text);
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool contains(const std::string &text, std::string_view word)
{
    return text.find(word) != std::string::npos;
}

// 1.4.5a: "At least 50% of the opponents shall be title-holders (TH) as in
// 0.3, excluding CM and WCM."
bool titleHolder(FideTitle title)
{
    return title != FideTitle::None && title != FideTitle::CM && title != FideTitle::WCM;
}

// 1.4.5b-e: for a GM norm GMs; for IM, IMs or GMs; for WGM, WGMs, IMs or GMs;
// for WIM, WIMs, WGMs, IMs or GMs.
bool holdsNormTitle(FideTitle title, Norm norm)
{
    switch (norm) {
    case Norm::GM:
        return title == FideTitle::GM;
    case Norm::IM:
        return title == FideTitle::GM || title == FideTitle::IM;
    case Norm::WGM:
        return title == FideTitle::GM || title == FideTitle::IM || title == FideTitle::WGM;
    case Norm::WIM:
        return title == FideTitle::GM || title == FideTitle::IM || title == FideTitle::WGM || title == FideTitle::WIM;
    }
    return false;
}

std::int64_t ceilingOf(std::int64_t numerator, std::int64_t denominator)
{
    return (numerator + denominator - 1) / denominator;
}

// The percentage of the points, "rounded to the nearest whole number. 0.5%
// is rounded up" (the note under 1.4.9): the hundredths p of the rating
// regulations' table 8.1.1, which is the same table as 1.4.9.
std::int64_t percentOf(std::int64_t halves, std::int64_t games)
{
    return roundedHalfUp(50 * halves, games);
}

// The fewest points (in halves) out of games that give a performance of at
// least the norm's against average ra, with 35 %; nullopt when none does.
std::optional<std::int64_t> requiredHalves(std::int64_t games, std::int64_t ra, const NormNumbers &numbers)
{
    for (std::int64_t halves = 0; halves <= 2 * games; ++halves) {
        const std::int64_t percent = percentOf(halves, games);
        if (percent >= kMinimumPercent && ra + ratingDifferenceOf(percent) >= numbers.performance)
            return halves;
    }
    return std::nullopt;
}

bool isWoman(std::string_view sex)
{
    return sex == "w" || sex == "W" || sex == "f" || sex == "F";
}

std::uint64_t bitOf(std::size_t round)
{
    return round < kMostRoundsLeftOutByWin ? std::uint64_t(1) << round : 0;
}

} // namespace

FideTitle fideTitleOf(std::string_view text)
{
    const std::string t = upperTrimmed(text);
    if (t == "G" || t == "GM")
        return FideTitle::GM;
    if (t == "M" || t == "IM")
        return FideTitle::IM;
    if (t == "F" || t == "FM")
        return FideTitle::FM;
    if (t == "C" || t == "CM")
        return FideTitle::CM;
    if (t == "WG" || t == "WGM")
        return FideTitle::WGM;
    if (t == "WM" || t == "WIM")
        return FideTitle::WIM;
    if (t == "WF" || t == "WFM")
        return FideTitle::WFM;
    if (t == "WC" || t == "WCM")
        return FideTitle::WCM;
    return FideTitle::None;
}

std::optional<NormExemption> normExemptionOf(std::string_view text)
{
    if (text == "1.4.3a")
        return NormExemption::NationalChampionship;
    if (text == "1.4.3b")
        return NormExemption::NationalTeams;
    if (text == "1.4.3c")
        return NormExemption::Zonal;
    if (text == "1.4.3d")
        return NormExemption::BigSwiss;
    return std::nullopt;
}

std::optional<std::int64_t> halvesShort(const NormCheck &check)
{
    if (check.achieved || !check.average || check.games == 0)
        return std::nullopt;
    for (std::size_t i = 0; i < kCriterionCount; ++i) {
        const auto criterion = static_cast<NormCriterion>(i);
        if (check.fails[i] && criterion != NormCriterion::Score && criterion != NormCriterion::Performance)
            return std::nullopt;
    }
    const std::optional<std::int64_t> needed = requiredHalves(check.games, *check.average, numbersOf(check.norm));
    if (!needed || *needed <= check.halves)
        return std::nullopt;
    return *needed - check.halves;
}

std::int32_t normRating(const EventRatings &ratings, std::size_t player)
{
    // 0.5: "Rating refers to a player's Standard FIDE rating"; a rating no
    // FIDE list holds (a national one) leaves the player unrated for norms.
    // 1.4.6a: "The Rating List in effect at the start of the tournament
    // shall be used": the basis holds the list's rating where it has the ID,
    // none where it lacks it, and the file's without a list.
    const std::int32_t rating = ratings.fideRating(player);
    return onFideList(rating) ? rating : 0;
}

// One round of the applicant before any choice: its status, and the
// opponent's figures when there is one.
struct TitleNorms::Round {
    NormRound status = NormRound::RequestedBye;
    char result = 'Z';
    std::int32_t opponent = -1;
    std::int32_t rating = 0; // used: 1400 for an unrated opponent
    bool unrated = false;
    std::int32_t federation = kNoFederation;
    bool titleHolder = false;
    std::uint8_t normTitles = 0; // bit n: holds a title of Norm n's list
    int halves = 0;
};

class TitleNorms::Rounds {
public:
    std::size_t player = 0;
    std::int32_t federation = kNoFederation;
    bool exempt = false;
    std::vector<Round> list;
};

// The figures of one choice of rounds, without the texts a check carries.
struct TitleNorms::Figures {
    std::int64_t games = 0;
    std::int64_t minimumGames = kMinimumGames;
    std::int64_t halves = 0;
    std::int64_t sum = 0; // before the floor
    std::int32_t lowest = INT32_MAX;
    std::int64_t lowestRound = -1;
    std::int64_t titleHolders = 0;
    std::int64_t normTitled = 0;
    std::int64_t own = 0;
    std::int64_t foreign = 0;
    std::int64_t oneFederation = 0;
    std::int32_t oneFederationId = kNoFederation;
    bool nineRoundAllowance = false;
    bool lastRoundForfeitLoss = false;
    std::int64_t ratingSum = 0; // after the floor
    std::int64_t average = 0;
    std::int64_t percent = 0;
    std::int64_t dp = 0;
    std::int64_t performance = 0;
    std::uint32_t fails = 0;
    std::int64_t value = 0;

    bool achieved() const { return games > 0 && fails == 0; }
    void fail(NormCriterion criterion) { fails |= 1u << static_cast<unsigned>(criterion); }
};

struct TitleNorms::Scratch {
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> touched;
};

TitleNorms::TitleNorms(const EventRatings &ratings, NormExemption exemption) : ratings_(&ratings), exemption_(exemption)
{
    readEvent();
}

void TitleNorms::readEvent()
{
    const trf::Event &file = ratings_->event();
    const std::size_t count = file.players.size();
    event_.rounds = file.roundCount();

    // Rounds marked '*' are paired and not played yet: the event runs.
    event_.playedRounds = event_.rounds;
    for (const trf::Player &p : file.players)
        for (std::size_t r = 0; r < p.rounds.size() && r < event_.playedRounds; ++r)
            if (p.rounds[r].result == '*')
                event_.playedRounds = r;

    // A round robin is read from the pairings: every player met every other
    // once, or twice; or from the 092 record while its rounds are not all in
    // the file.
    std::size_t meetings = 0;
    bool complete = count >= 2 && event_.rounds >= count - 1;
    for (std::size_t i = 0; complete && i < count; ++i) {
        std::map<std::int64_t, std::size_t> met;
        for (const trf::Round &round : file.players[i].rounds)
            if (round.opponent != 0)
                ++met[round.opponent];
        complete = met.size() == count - 1;
        for (const auto &[opponent, times] : met) {
            if (meetings == 0)
                meetings = times;
            complete = complete && times == meetings && (times == 1 || times == 2);
        }
    }
    const std::string type = upperTrimmed(file.type);
    const bool typeSaysRoundRobin = contains(type, "ROBIN") || contains(type, "BERGER");
    event_.roundRobin = complete || typeSaysRoundRobin;
    event_.doubleRoundRobin =
        event_.roundRobin && ((complete && meetings == 2) || contains(type, "DOUBLE") || contains(type, "DUPLO"));

    event_.announcedRounds = event_.rounds;
    if (const std::optional<std::int64_t> planned = [&]() -> std::optional<std::int64_t> {
            const std::string text = upperTrimmed(file.plannedRounds);
            if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            return std::stoll(text);
        }())
        event_.announcedRounds = std::max(event_.announcedRounds, static_cast<std::size_t>(*planned));
    if (event_.roundRobin && !complete && count >= 2) {
        const std::size_t single = count % 2 == 0 ? count - 1 : count;
        event_.announcedRounds = std::max(event_.announcedRounds, single * (event_.doubleRoundRobin ? 2 : 1));
    }

    // Federations as small numbers, titles once.
    std::map<std::string, std::int32_t> ids;
    federationIds_.resize(count);
    titles_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        titles_[i] = fideTitleOf(ratings_->title(i));
        const std::string code = upperTrimmed(ratings_->federation(i));
        if (code.empty()) {
            federationIds_[i] = kNoFederation;
        } else if (code == "FID") {
            federationIds_[i] = kFid;
        } else if (code == "NON") {
            federationIds_[i] = kNotFideMember;
        } else {
            const auto [at, added] = ids.emplace(code, static_cast<std::int32_t>(federationCodes_.size()));
            if (added)
                federationCodes_.push_back(code);
            federationIds_[i] = at->second;
        }
    }
    federationCount_ = static_cast<std::int32_t>(federationCodes_.size());

    // 1.4.2b: "games against unrated players who score zero against rated
    // opponents in round robin tournaments" are not included.
    scorelessUnrated_.assign(count, false);
    if (event_.roundRobin) {
        for (std::size_t i = 0; i < count; ++i) {
            if (normRating(*ratings_, i) != 0)
                continue;
            std::int64_t games = 0, halves = 0;
            for (const trf::Round &round : file.players[i].rounds) {
                if (round.opponent == 0 || (round.result != '1' && round.result != '0' && round.result != '='))
                    continue;
                const trf::Player *opponent = file.player(round.opponent);
                if (normRating(*ratings_, static_cast<std::size_t>(opponent - file.players.data())) == 0)
                    continue;
                ++games;
                halves += round.result == '1' ? 2 : round.result == '=' ? 1 : 0;
            }
            scorelessUnrated_[i] = games > 0 && halves == 0;
        }
    }

    // 1.4.3d: "participants include in every round at least 20 FIDE rated
    // players, not from the host federation, from at least 3 different
    // federations, at least 10 of whom hold GM, IM, WGM or WIM titles. For
    // this purpose, players are counted only if they miss at most one round
    // (excluding pairing-allocated byes)." FID is no federation of its own.
    const std::string host = upperTrimmed(file.federation);
    std::map<std::int32_t, bool> federations;
    for (std::size_t i = 0; !host.empty() && i < count; ++i) {
        const std::int32_t id = federationIds_[i];
        if (normRating(*ratings_, i) == 0 || id < 0 || federationCodes_[static_cast<std::size_t>(id)] == host)
            continue;
        std::size_t missed = 0;
        const std::vector<trf::Round> &rounds = file.players[i].rounds;
        for (std::size_t r = 0; r < event_.playedRounds; ++r) {
            const char code = r < rounds.size() ? rounds[r].result : 'Z';
            if (code == 'H' || code == 'F' || code == 'Z' || code == '-')
                ++missed;
        }
        if (missed > 1)
            continue;
        ++event_.bigSwissForeigners;
        federations[id] = true;
        const FideTitle title = titles_[i];
        if (title == FideTitle::GM || title == FideTitle::IM || title == FideTitle::WGM || title == FideTitle::WIM)
            ++event_.bigSwissTitled;
    }
    event_.bigSwissFederations = static_cast<std::int64_t>(federations.size());
}

bool TitleNorms::exemptFor(std::size_t player) const
{
    const std::string host = upperTrimmed(ratings_->event().federation);
    switch (exemption_) {
    case NormExemption::None:
        return false;
    case NormExemption::NationalChampionship:
    case NormExemption::NationalTeams:
        // 1.4.3a and b hold only for the players of the federation that
        // registered the event (its 032 record).
        return !host.empty() && upperTrimmed(ratings_->federation(player)) == host;
    case NormExemption::Zonal:
        return true;
    case NormExemption::BigSwiss:
        return event_.bigSwissMet();
    }
    return false;
}

std::vector<Norm> TitleNorms::normsFor(std::size_t player) const
{
    const FideTitle held = titles_[player];
    const bool woman = isWoman(ratings_->event().players[player].sex);
    std::vector<Norm> norms;
    // Nobody for a title held or a higher one of the same line: GM above
    // IM, WGM above WIM, GM and IM above both women's titles.
    if (held != FideTitle::GM)
        norms.push_back(Norm::GM);
    if (held != FideTitle::GM && held != FideTitle::IM)
        norms.push_back(Norm::IM);
    if (woman && held != FideTitle::GM && held != FideTitle::IM && held != FideTitle::WGM)
        norms.push_back(Norm::WGM);
    if (woman && held != FideTitle::GM && held != FideTitle::IM && held != FideTitle::WGM && held != FideTitle::WIM)
        norms.push_back(Norm::WIM);
    return norms;
}

TitleNorms::Rounds TitleNorms::roundsOf(std::size_t player) const
{
    const trf::Event &file = ratings_->event();
    Rounds rounds;
    rounds.player = player;
    rounds.federation = federationIds_[player];
    rounds.exempt = exemptFor(player);
    rounds.list.resize(event_.rounds);
    const std::vector<trf::Round> &recorded = file.players[player].rounds;
    for (std::size_t r = 0; r < event_.rounds; ++r) {
        Round &g = rounds.list[r];
        if (r >= recorded.size()) {
            g.status = r >= event_.playedRounds ? NormRound::NotPlayedYet : NormRound::RequestedBye;
            continue;
        }
        const trf::Round &round = recorded[r];
        g.result = round.result;
        if (round.opponent != 0) {
            const std::size_t o = static_cast<std::size_t>(file.player(round.opponent) - file.players.data());
            g.opponent = static_cast<std::int32_t>(o);
            const std::int32_t rating = normRating(*ratings_, o);
            g.unrated = rating == 0;
            g.rating = g.unrated ? kUnratedOpponentRating : rating;
            g.federation = federationIds_[o];
            g.titleHolder = titleHolder(titles_[o]);
            for (const Norm norm : kNorms)
                if (holdsNormTitle(titles_[o], norm))
                    g.normTitles |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(norm));
        }
        g.halves = round.result == '1' ? 2 : round.result == '=' ? 1 : 0;
        if (r >= event_.playedRounds || round.result == '*') {
            g.status = NormRound::NotPlayedYet;
            continue;
        }
        switch (round.result) {
        case '1':
        case '0':
        case '=':
            if (g.opponent < 0)
                g.status = NormRound::RequestedBye;
            else if (g.federation == kNoFederation)
                g.status = NormRound::UnknownFederation;
            else if (g.federation == kNotFideMember)
                g.status = NormRound::NoFideFederation;
            else if (scorelessUnrated_[static_cast<std::size_t>(g.opponent)])
                g.status = NormRound::ScorelessUnrated;
            else
                g.status = NormRound::Counted;
            break;
        case '+':
        case '-':
            // 1.4.2c: "Games decided by forfeit, adjudication or any means
            // other than over the board play" are not included.
            g.status = NormRound::Forfeit;
            break;
        case 'W':
        case 'D':
        case 'L':
            g.status = NormRound::NotRated;
            break;
        case 'U':
            g.status = NormRound::PairingBye;
            break;
        default:
            g.status = NormRound::RequestedBye;
            break;
        }
    }
    return rounds;
}

TitleNorms::Figures TitleNorms::figures(const Rounds &rounds, Norm norm, std::size_t kept, std::uint64_t dropped,
                                        Scratch &scratch) const
{
    const NormNumbers &numbers = numbersOf(norm);
    const std::uint8_t normBit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(norm));
    Figures f;
    scratch.counts.resize(static_cast<std::size_t>(federationCount_));
    scratch.touched.clear();
    const auto add = [&](const Round &g, std::size_t round, int halves) {
        ++f.games;
        f.halves += halves;
        f.sum += g.rating;
        if (g.rating < f.lowest) {
            f.lowest = g.rating;
            f.lowestRound = static_cast<std::int64_t>(round);
        }
        f.titleHolders += g.titleHolder;
        f.normTitled += (g.normTitles & normBit) != 0;
        if (g.federation >= 0) {
            std::int32_t &c = scratch.counts[static_cast<std::size_t>(g.federation)];
            if (c++ == 0)
                scratch.touched.push_back(g.federation);
        }
    };
    std::size_t notCounted = 0;
    std::optional<std::size_t> missing;
    for (std::size_t r = 0; r < kept; ++r) {
        const Round &g = rounds.list[r];
        if (g.status != NormRound::Counted) {
            ++notCounted;
            missing = r;
            continue;
        }
        if ((dropped & bitOf(r)) != 0)
            continue;
        add(g, r, g.halves);
    }
    const bool wholeEvent = kept == event_.announcedRounds && kept == event_.rounds && dropped == 0;
    // 1.4.1c: in a 9-round event, 8 games are enough when the missing one is
    // a forfeit win or a pairing-allocated bye.
    if (wholeEvent && kept == kNineRoundEvent && f.games == kNineRoundMinimumGames && notCounted == 1) {
        const Round &g = rounds.list[*missing];
        if (g.status == NormRound::PairingBye || (g.status == NormRound::Forfeit && g.result == '+')) {
            f.nineRoundAllowance = true;
            f.minimumGames = kNineRoundMinimumGames;
        }
    }
    // 1.4.2c: "In the instance of a last round game where the opponent
    // forfeits, the norm shall still be valid if the player needed to play
    // to make the necessary number of games, and could afford to lose": the
    // game counts as lost against the scheduled opponent.
    if (wholeEvent && !f.nineRoundAllowance && kept > 0 && f.games + 1 == f.minimumGames) {
        const Round &last = rounds.list[kept - 1];
        if (last.status == NormRound::Forfeit && last.result == '+' && last.opponent >= 0 &&
            last.federation != kNoFederation && last.federation != kNotFideMember) {
            add(last, kept - 1, 0);
            f.lastRoundForfeitLoss = true;
        }
    }

    const std::int64_t n = f.games;
    for (const std::int32_t id : scratch.touched) {
        const std::int32_t c = scratch.counts[static_cast<std::size_t>(id)];
        scratch.counts[static_cast<std::size_t>(id)] = 0;
        if (id == rounds.federation)
            f.own = c;
        else
            ++f.foreign;
        if (c > f.oneFederation || (c == f.oneFederation && id < f.oneFederationId)) {
            f.oneFederation = c;
            f.oneFederationId = id;
        }
    }

    if (n < f.minimumGames)
        f.fail(NormCriterion::Games);
    // An exemption lifts both the two other federations of 1.4.3 and the
    // caps of 1.4.4: 1.4.3e calls them together "the normal foreigner
    // requirement".
    if (!rounds.exempt) {
        if (rounds.federation == kNoFederation || rounds.federation == kNotFideMember)
            f.fail(NormCriterion::PlayerFederation);
        // 1.4.3: "at least two federations other than that of the title
        // applicant"; 1.4.4: "a maximum of 3/5 of the opponents may come
        // from the applicant's federation and a maximum of 2/3 of the
        // opponents from one federation"; "maximum numbers are rounded down".
        if (f.foreign < 2)
            f.fail(NormCriterion::ForeignFederations);
        if (f.own > 3 * n / 5)
            f.fail(NormCriterion::OwnFederation);
        if (f.oneFederation > 2 * n / 3)
            f.fail(NormCriterion::OneFederation);
    }
    // "Minimum numbers are rounded up."
    if (2 * f.titleHolders < n)
        f.fail(NormCriterion::TitleHolders);
    if (f.normTitled < std::max(kMinimumNormTitled, ceilingOf(n, 3)))
        f.fail(NormCriterion::NormTitles);
    if (event_.doubleRoundRobin &&
        static_cast<std::int64_t>(ratings_->event().players.size()) < kDoubleRoundRobinPlayers)
        f.fail(NormCriterion::DoubleRoundRobin);
    if (n == 0) {
        f.fail(NormCriterion::Score);
        f.fail(NormCriterion::Average);
        f.fail(NormCriterion::Performance);
        return f;
    }
    // 1.4.6c: "No more than one opponent shall have their rating raised to
    // this adjusted rating floor. Where more than one opponent is below the
    // floor, the rating of the lowest rated opponent shall be raised."
    f.ratingSum = f.sum + std::max<std::int64_t>(0, numbers.floor - f.lowest);
    // 1.4.7b: "Rounding of the rating average is made to the nearest whole
    // number. The fraction 0.5 is rounded upward." Ra is rounded before dp
    // is added.
    f.average = roundedHalfUp(f.ratingSum, n);
    f.percent = percentOf(f.halves, n);
    f.dp = ratingDifferenceOf(f.percent);
    f.performance = f.average + f.dp;
    if (f.percent < kMinimumPercent)
        f.fail(NormCriterion::Score);
    if (f.average < numbers.average)
        f.fail(NormCriterion::Average);
    if (f.performance < numbers.performance)
        f.fail(NormCriterion::Performance);
    if (f.fails != 0)
        return f;
    // 1.4.1d: each full point above the norm's requirement counts as one
    // more game; 1.7: more than 13 rounds count as 13 games.
    const std::int64_t required = *requiredHalves(n, f.average, numbers);
    f.value = n + (f.halves - required) / 2;
    if (f.nineRoundAllowance)
        f.value = std::max(f.value, kNineRoundEvent);
    if (static_cast<std::int64_t>(event_.announcedRounds) > kMostGamesValue)
        f.value = std::min(f.value, kMostGamesValue);
    return f;
}

NormCheck TitleNorms::checkOf(const Rounds &rounds, Norm norm, std::size_t kept, std::uint64_t dropped,
                              Scratch &scratch) const
{
    const Figures f = figures(rounds, norm, kept, dropped, scratch);
    NormCheck c;
    c.norm = norm;
    c.achieved = f.achieved();
    c.keptRounds = kept;
    c.droppedRounds = dropped;
    c.roundsLeftOut = static_cast<std::int64_t>(event_.announcedRounds - kept) + std::popcount(dropped);
    c.nineRoundAllowance = f.nineRoundAllowance;
    c.lastRoundForfeitLoss = f.lastRoundForfeitLoss;
    c.federationExempt = rounds.exempt;
    c.games = f.games;
    c.minimumGames = f.minimumGames;
    c.halves = f.halves;
    c.foreignFederations = f.foreign;
    c.ownFederation = f.own;
    c.ownFederationMaximum = 3 * f.games / 5;
    c.oneFederation = f.oneFederation;
    if (f.oneFederationId >= 0)
        c.oneFederationCode = federationCodes_[static_cast<std::size_t>(f.oneFederationId)];
    c.oneFederationMaximum = 2 * f.games / 3;
    c.titleHolders = f.titleHolders;
    c.titleHoldersMinimum = ceilingOf(f.games, 2);
    c.normTitled = f.normTitled;
    c.normTitledMinimum = std::max(kMinimumNormTitled, ceilingOf(f.games, 3));
    for (std::size_t i = 0; i < kCriterionCount; ++i)
        c.fails[i] = (f.fails >> i & 1u) != 0;
    if (f.games > 0) {
        if (f.lowest < numbersOf(norm).floor) {
            const std::size_t round = static_cast<std::size_t>(f.lowestRound);
            c.raised = RaisedOpponent{static_cast<std::size_t>(rounds.list[round].opponent), round, f.lowest};
        }
        c.ratingSum = f.ratingSum;
        c.average = f.average;
        c.percent = f.percent;
        c.percentOnlyRounded = f.percent >= kMinimumPercent && 50 * f.halves < kMinimumPercent * f.games;
        c.dp = f.dp;
        c.performance = f.performance;
    }
    c.gamesValue = f.value;
    for (std::size_t r = 0; r < kept; ++r)
        if (rounds.list[r].status == NormRound::UnknownFederation)
            c.unknownFederation.push_back(static_cast<std::size_t>(rounds.list[r].opponent));
    return c;
}

namespace {

// Which of two achieved choices is better: the larger games value, then the
// fewer rounds left out, then the more rounds kept, then the earlier won
// games left out (the smaller set of bits).
struct Rank {
    std::int64_t value;
    std::int64_t leftOut;
    std::size_t kept;
    std::uint64_t dropped;

    bool beats(const Rank &other) const
    {
        return std::tuple(value, -leftOut, kept) != std::tuple(other.value, -other.leftOut, other.kept)
                   ? std::tuple(value, -leftOut, kept) > std::tuple(other.value, -other.leftOut, other.kept)
                   : dropped < other.dropped;
    }
};

} // namespace

NormCheck TitleNorms::checkReference(std::size_t player, Norm norm) const
{
    const Rounds rounds = roundsOf(player);
    Scratch scratch;
    const std::size_t last = event_.playedRounds;
    const Figures whole = figures(rounds, norm, last, 0, scratch);
    std::optional<Rank> best;
    // 1.4.1e: in a round robin the norm takes every round; its mix must make
    // a norm possible for the complete event (1.4.1f) before a won game is
    // left out. A round robin still running gives no norm yet.
    const bool roundRobin = event_.roundRobin;
    if (!(roundRobin && event_.inProgress())) {
        const std::uint32_t mix = (1u << static_cast<unsigned>(NormCriterion::PlayerFederation)) |
                                  (1u << static_cast<unsigned>(NormCriterion::ForeignFederations)) |
                                  (1u << static_cast<unsigned>(NormCriterion::OwnFederation)) |
                                  (1u << static_cast<unsigned>(NormCriterion::OneFederation)) |
                                  (1u << static_cast<unsigned>(NormCriterion::TitleHolders)) |
                                  (1u << static_cast<unsigned>(NormCriterion::NormTitles));
        const bool mayLeaveOutWins = !roundRobin || (whole.fails & mix) == 0;
        for (std::size_t kept = last; kept >= 1 && (!roundRobin || kept == last); --kept) {
            std::uint64_t wins = 0;
            for (std::size_t r = 0; r < kept; ++r)
                if (rounds.list[r].status == NormRound::Counted && rounds.list[r].halves == 2)
                    wins |= bitOf(r);
            if (!mayLeaveOutWins)
                wins = 0;
            // Every subset of the wins, the empty one last.
            for (std::uint64_t dropped = wins;; dropped = (dropped - 1) & wins) {
                const Figures f = figures(rounds, norm, kept, dropped, scratch);
                const Rank rank{f.value,
                                static_cast<std::int64_t>(event_.announcedRounds - kept) + std::popcount(dropped), kept,
                                dropped};
                if (f.achieved() && (!best || rank.beats(*best)))
                    best = rank;
                if (dropped == 0)
                    break;
            }
        }
    }
    NormCheck c =
        best ? checkOf(rounds, norm, best->kept, best->dropped, scratch) : checkOf(rounds, norm, last, 0, scratch);
    if (!best) {
        c.achieved = false;
        c.gamesValue = 0;
        addNeed(rounds, c);
    }
    return c;
}

NormCheck TitleNorms::check(std::size_t player, Norm norm) const
{
    const Rounds rounds = roundsOf(player);
    const NormNumbers &numbers = numbersOf(norm);
    const std::uint8_t normBit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(norm));
    Scratch scratch;
    const std::size_t last = event_.playedRounds;
    const Figures whole = figures(rounds, norm, last, 0, scratch);
    std::optional<Rank> best;
    if (whole.achieved())
        best = Rank{whole.value, static_cast<std::int64_t>(event_.announcedRounds - last), last, 0};
    const bool roundRobin = event_.roundRobin;
    const std::uint32_t mix = (1u << static_cast<unsigned>(NormCriterion::PlayerFederation)) |
                              (1u << static_cast<unsigned>(NormCriterion::ForeignFederations)) |
                              (1u << static_cast<unsigned>(NormCriterion::OwnFederation)) |
                              (1u << static_cast<unsigned>(NormCriterion::OneFederation)) |
                              (1u << static_cast<unsigned>(NormCriterion::TitleHolders)) |
                              (1u << static_cast<unsigned>(NormCriterion::NormTitles));
    const bool searches = !(roundRobin && event_.inProgress()) && (!roundRobin || (whole.fails & mix) == 0);
    if (roundRobin && event_.inProgress())
        best.reset();

    // The choices other than the whole: each number d of won games left out
    // of each first kept rounds, tried only when the best the d lowest-rated
    // wins could give (Ra is highest without them: every other choice keeps
    // a multiset no higher, element by element) still reaches the norm and
    // could beat the best so far; only then every set of d wins.
    struct Game {
        std::int32_t rating;
        std::size_t round;
    };
    std::vector<Game> wins;
    std::vector<std::size_t> pick;
    for (std::size_t kept = last; searches && kept >= 1 && (!roundRobin || kept == last); --kept) {
        std::int64_t n = 0, halves = 0, sum = 0, titled = 0, normTitled = 0, own = 0, ownWins = 0;
        std::int32_t lowestOther = INT32_MAX;
        wins.clear();
        scratch.counts.resize(static_cast<std::size_t>(federationCount_));
        scratch.touched.clear();
        for (std::size_t r = 0; r < kept; ++r) {
            const Round &g = rounds.list[r];
            if (g.status != NormRound::Counted)
                continue;
            ++n;
            halves += g.halves;
            sum += g.rating;
            titled += g.titleHolder;
            normTitled += (g.normTitles & normBit) != 0;
            own += g.federation >= 0 && g.federation == rounds.federation;
            if (g.federation >= 0 && scratch.counts[static_cast<std::size_t>(g.federation)]++ == 0)
                scratch.touched.push_back(g.federation);
            if (g.halves == 2 && r < kMostRoundsLeftOutByWin) {
                wins.push_back({g.rating, r});
                ownWins += g.federation >= 0 && g.federation == rounds.federation;
            } else {
                lowestOther = std::min(lowestOther, g.rating);
            }
        }
        std::int64_t foreign = 0;
        for (const std::int32_t id : scratch.touched) {
            foreign += id != rounds.federation;
            scratch.counts[static_cast<std::size_t>(id)] = 0;
        }
        std::stable_sort(wins.begin(), wins.end(), [](const Game &a, const Game &b) { return a.rating < b.rating; });
        const std::size_t w = wins.size();
        std::int64_t lowestWinsSum = 0;
        for (std::size_t d = 0; d <= w; ++d) {
            if (d > 0)
                lowestWinsSum += wins[d - 1].rating;
            if (kept == last && d == 0)
                continue; // the whole, done above
            const std::int64_t games = n - static_cast<std::int64_t>(d);
            const std::int64_t points = halves - 2 * static_cast<std::int64_t>(d);
            // Only the whole event has the exceptions of 1.4.1c and 1.4.2c.
            if (games < kMinimumGames)
                continue;
            const std::int64_t percent = percentOf(points, games);
            if (percent < kMinimumPercent)
                continue;
            const std::int32_t lowest = std::min(lowestOther, d < w ? wins[d].rating : INT32_MAX);
            const std::int64_t ra =
                roundedHalfUp(sum - lowestWinsSum + std::max<std::int64_t>(0, numbers.floor - lowest), games);
            if (ra < numbers.average || ra + ratingDifferenceOf(percent) < numbers.performance)
                continue;
            if (2 * titled < games || normTitled < std::max(kMinimumNormTitled, ceilingOf(games, 3)))
                continue;
            if (!rounds.exempt &&
                (foreign < 2 || own - std::min<std::int64_t>(static_cast<std::int64_t>(d), ownWins) > 3 * games / 5))
                continue;
            std::int64_t valueBound = games + (points - *requiredHalves(games, ra, numbers)) / 2;
            if (static_cast<std::int64_t>(event_.announcedRounds) > kMostGamesValue)
                valueBound = std::min(valueBound, kMostGamesValue);
            const std::int64_t leftOut = static_cast<std::int64_t>(event_.announcedRounds - kept + d);
            if (best && std::tuple(valueBound, -leftOut, kept) <= std::tuple(best->value, -best->leftOut, best->kept))
                continue;
            // Every set of d of the w wins.
            pick.resize(d);
            for (std::size_t i = 0; i < d; ++i)
                pick[i] = i;
            while (true) {
                std::uint64_t dropped = 0;
                for (const std::size_t i : pick)
                    dropped |= bitOf(wins[i].round);
                const Figures f = figures(rounds, norm, kept, dropped, scratch);
                const Rank rank{f.value, leftOut, kept, dropped};
                if (f.achieved() && (!best || rank.beats(*best)))
                    best = rank;
                std::size_t i = d;
                while (i > 0 && pick[i - 1] == w - d + i - 1)
                    --i;
                if (i == 0)
                    break;
                ++pick[i - 1];
                for (std::size_t j = i; j < d; ++j)
                    pick[j] = pick[j - 1] + 1;
            }
        }
    }
    NormCheck c =
        best ? checkOf(rounds, norm, best->kept, best->dropped, scratch) : checkOf(rounds, norm, last, 0, scratch);
    if (!best) {
        c.achieved = false;
        c.gamesValue = 0;
        addNeed(rounds, c);
    }
    return c;
}

void TitleNorms::addNeed(const Rounds &rounds, NormCheck &c) const
{
    if (!event_.inProgress())
        return;
    const NormNumbers &numbers = numbersOf(c.norm);
    const std::uint8_t normBit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(c.norm));
    NormNeed need;
    need.roundsLeft = static_cast<std::int64_t>(event_.announcedRounds - event_.playedRounds);
    // The games to come whose opponent is known: those paired already, and
    // in a round robin everyone not met yet.
    std::vector<const Round *> known;
    std::vector<std::int64_t> met(ratings_->event().players.size(), 0);
    for (std::size_t r = 0; r < rounds.list.size(); ++r) {
        const Round &g = rounds.list[r];
        if (g.opponent < 0)
            continue;
        ++met[static_cast<std::size_t>(g.opponent)];
        if (r >= event_.playedRounds && g.status == NormRound::NotPlayedYet &&
            static_cast<std::int64_t>(known.size()) < need.roundsLeft)
            known.push_back(&g);
    }
    std::vector<Round> unmet;
    if (event_.roundRobin) {
        const std::int64_t times = event_.doubleRoundRobin ? 2 : 1;
        for (std::size_t o = 0; o < met.size(); ++o) {
            if (o == rounds.player)
                continue;
            for (std::int64_t t = met[o]; t < times; ++t) {
                Round g;
                g.opponent = static_cast<std::int32_t>(o);
                const std::int32_t rating = normRating(*ratings_, o);
                g.unrated = rating == 0;
                g.rating = g.unrated ? kUnratedOpponentRating : rating;
                g.federation = federationIds_[o];
                g.titleHolder = titleHolder(titles_[o]);
                for (const Norm norm : kNorms)
                    if (holdsNormTitle(titles_[o], norm))
                        g.normTitles |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(norm));
                unmet.push_back(g);
            }
        }
        for (const Round &g : unmet)
            if (static_cast<std::int64_t>(known.size()) < need.roundsLeft)
                known.push_back(&g);
    }
    const std::int64_t unknown = need.roundsLeft - static_cast<std::int64_t>(known.size());

    std::int64_t n = 0, halves = 0, sum = 0, titled = 0, normTitled = 0, own = 0;
    std::int32_t lowest = INT32_MAX;
    std::map<std::int32_t, std::int64_t> federations;
    const auto add = [&](const Round &g) {
        ++n;
        sum += g.rating;
        lowest = std::min(lowest, g.rating);
        titled += g.titleHolder;
        normTitled += (g.normTitles & normBit) != 0;
        own += g.federation >= 0 && g.federation == rounds.federation;
        if (g.federation >= 0)
            ++federations[g.federation];
    };
    for (std::size_t r = 0; r < event_.playedRounds; ++r)
        if (rounds.list[r].status == NormRound::Counted) {
            add(rounds.list[r]);
            halves += rounds.list[r].halves;
        }
    for (const Round *g : known)
        if (g->federation != kNoFederation && g->federation != kNotFideMember)
            add(*g);
    if (n == 0) {
        c.need = need;
        return;
    }
    // Opponents not known yet are taken at the known ones' average.
    const std::int64_t average = roundedHalfUp(sum, n);
    const std::int64_t games = n + unknown;
    const std::int64_t ratingSum =
        sum + unknown * average + std::max<std::int64_t>(0, numbers.floor - std::min<std::int64_t>(lowest, average));
    const std::int64_t ra = roundedHalfUp(ratingSum, games);
    // Whether the mix can still be met, the unknown opponents as helpful as
    // they could be.
    std::int64_t foreign = 0, one = 0;
    for (const auto &[id, count] : federations) {
        foreign += id != rounds.federation;
        if (id != rounds.federation)
            one = std::max(one, count);
    }
    const bool mixPossible =
        games >= kMinimumGames && 2 * (titled + unknown) >= games &&
        normTitled + unknown >= std::max(kMinimumNormTitled, ceilingOf(games, 3)) &&
        (rounds.exempt || (rounds.federation != kNoFederation && rounds.federation != kNotFideMember &&
                           foreign + std::min<std::int64_t>(unknown, 2) >= 2 && own <= 3 * games / 5 &&
                           std::max(own, one) <= 2 * games / 3)) &&
        !(event_.doubleRoundRobin &&
          static_cast<std::int64_t>(ratings_->event().players.size()) < kDoubleRoundRobinPlayers);
    if (mixPossible && ra >= numbers.average)
        for (std::int64_t more = 0; more <= 2 * need.roundsLeft; ++more) {
            const std::int64_t percent = percentOf(halves + more, games);
            if (percent >= kMinimumPercent && ra + ratingDifferenceOf(percent) >= numbers.performance) {
                need.halves = more;
                break;
            }
        }
    c.need = need;
}

std::vector<NormGame> TitleNorms::games(std::size_t player, const NormCheck &check) const
{
    const Rounds rounds = roundsOf(player);
    std::vector<NormGame> games;
    for (std::size_t r = 0; r < rounds.list.size(); ++r) {
        const Round &g = rounds.list[r];
        NormGame game;
        game.round = r;
        game.result = g.result;
        game.halves = g.halves;
        game.status = g.status;
        if (g.opponent >= 0) {
            const std::size_t o = static_cast<std::size_t>(g.opponent);
            game.opponent = o;
            game.rating = g.rating;
            game.unrated = g.unrated;
            game.title = titles_[o];
            game.federation = upperTrimmed(ratings_->federation(o));
        }
        if (g.status == NormRound::Counted && r >= check.keptRounds)
            game.status = NormRound::AfterKeptRounds;
        else if (g.status == NormRound::Counted && (check.droppedRounds & bitOf(r)) != 0)
            game.status = NormRound::WinLeftOut;
        if (check.lastRoundForfeitLoss && r + 1 == check.keptRounds) {
            game.status = NormRound::LastRoundForfeit;
            game.halves = 0;
        }
        games.push_back(std::move(game));
    }
    return games;
}

} // namespace xadrelo::event
