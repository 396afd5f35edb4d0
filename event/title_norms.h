#pragma once

// Title norms (GM, IM, WGM, WIM) of every player of an event, counted as
// FIDE's Title Regulations (handbook B.01, applied from 1 January 2024,
// articles 1.4.1 to 1.4.9 and 1.7) count them: which games count, each
// criterion with its figure, the best choice of rounds, the games value, and
// what is still needed while the event runs. Plain C++, whole numbers; the
// words are in event/norm_texts.

#include "event/event_ratings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::event {

enum class Norm { GM, IM, WGM, WIM };
inline constexpr std::array<Norm, 4> kNorms = {Norm::GM, Norm::IM, Norm::WGM, Norm::WIM};

// The regulation's numbers for one norm. 0.5: "GM performance is >= 2600
// performance against opponents with average rating >= 2380" (IM 2450 /
// 2230, WGM 2400 / 2180, WIM 2250 / 2030); 1.4.6b, the adjusted rating
// floor: GM 2200, IM 2050, WGM 2000, WIM 1850.
struct NormNumbers {
    std::string_view code;
    std::int32_t performance;
    std::int32_t average;
    std::int32_t floor;
};

inline constexpr std::array<NormNumbers, 4> kNormNumbers = {{
    {"GM", 2600, 2380, 2200},
    {"IM", 2450, 2230, 2050},
    {"WGM", 2400, 2180, 2000},
    {"WIM", 2250, 2030, 1850},
}};

constexpr const NormNumbers &numbersOf(Norm norm)
{
    return kNormNumbers[static_cast<std::size_t>(norm)];
}

// 1.4.6d: "Unrated opponents not covered by 1.4.6b shall be considered to be
// rated 1400."
inline constexpr std::int32_t kUnratedOpponentRating = 1400;
// 1.4.8b: "The minimum score is 35% for all norms."
inline constexpr std::int64_t kMinimumPercent = 35;
// 1.4.1a: at least 9 games; 1.4.1c: 8 in a 9-round event where the missing
// game is a forfeit win or a pairing-allocated bye.
inline constexpr std::int64_t kMinimumGames = 9;
inline constexpr std::int64_t kNineRoundEvent = 9;
inline constexpr std::int64_t kNineRoundMinimumGames = 8;
// 1.4.5b-e: "at least 1/3 with a minimum 3 of the opponents" hold the norm's
// titles.
inline constexpr std::int64_t kMinimumNormTitled = 3;
// 1.4.5: a double round robin needs at least 6 players.
inline constexpr std::int64_t kDoubleRoundRobinPlayers = 6;
// 1.7: "Norms achieved in a tournament with more than 13 rounds count only
// as 13 games."
inline constexpr std::int64_t kMostGamesValue = 13;
// 1.4.3d: every round at least 20 FIDE-rated players not of the host
// federation, of at least 3 federations, at least 10 of them GM, IM, WGM or
// WIM.
inline constexpr std::int64_t kBigSwissForeigners = 20;
inline constexpr std::int64_t kBigSwissFederations = 3;
inline constexpr std::int64_t kBigSwissTitled = 10;
// Won games are left out (1.4.1f) only among the first 64 rounds, as one bit
// each: no event that gives norms comes near.
inline constexpr std::size_t kMostRoundsLeftOutByWin = 64;

// A FIDE title as a tournament file or a list writes it.
enum class FideTitle { None, WCM, CM, WFM, FM, WIM, WGM, IM, GM };

// "g", "m", "f", "c", "wg", "wm", "wf", "wc" (TRF) or "GM", "IM", "FM", "CM",
// "WGM", "WIM", "WFM", "WCM" (as lists and real writers put them), in any
// case; None for anything else.
FideTitle fideTitleOf(std::string_view text);

// The exemptions of 1.4.3 from the federation criteria, which a file cannot
// state: the arbiter names one.
enum class NormExemption {
    None,
    NationalChampionship, // 1.4.3a
    NationalTeams,        // 1.4.3b
    Zonal,                // 1.4.3c
    BigSwiss,             // 1.4.3d
};

// "1.4.3a" to "1.4.3d"; nullopt for anything else.
std::optional<NormExemption> normExemptionOf(std::string_view text);

// The criteria, in the order a certificate lists them.
enum class NormCriterion {
    Games,
    PlayerFederation,   // the applicant's own federation is unknown
    ForeignFederations, // 1.4.3
    OwnFederation,      // 1.4.4, three fifths
    OneFederation,      // 1.4.4, two thirds
    TitleHolders,       // 1.4.5a
    NormTitles,         // 1.4.5b-e
    DoubleRoundRobin,   // 1.4.5, at least 6 players
    Score,              // 1.4.8b
    Average,            // 1.4.8a
    Performance,        // 1.4.8
};
inline constexpr std::size_t kCriterionCount = 11;

// How one round of the applicant stands for the norm.
enum class NormRound {
    Counted,
    LastRoundForfeit,  // 1.4.2c: the opponent forfeited the last round, counted as a loss
    Forfeit,           // 1.4.2c: not decided over the board
    PairingBye,        // U
    RequestedBye,      // F, H, Z and rounds not recorded
    NotRated,          // W, D, L
    NotPlayedYet,      // *, or a round after the last one played
    NoFideFederation,  // 1.4.2a
    UnknownFederation, // neither the file nor the list in force says it
    ScorelessUnrated,  // 1.4.2b
    WinLeftOut,        // 1.4.1f, by the choice of rounds
    AfterKeptRounds,   // 1.4.1e, by the choice of rounds
};

// One round of the applicant as the certificate lists it.
struct NormGame {
    std::size_t round = 0;               // 0-based
    std::optional<std::size_t> opponent; // player index
    std::int32_t rating = 0;             // the rating used: the list's, or 1400 unrated
    bool unrated = false;
    FideTitle title = FideTitle::None;
    std::string federation;
    int halves = 0;
    char result = 'Z';
    NormRound status = NormRound::RequestedBye;
};

// The opponent whose rating 1.4.6c raised to the floor.
struct RaisedOpponent {
    std::size_t opponent = 0; // player index
    std::size_t round = 0;
    std::int32_t from = 0;
};

// What is still needed while the event runs.
struct NormNeed {
    std::int64_t roundsLeft = 0;
    // The points (in halves) needed in the rounds left, all of them counted,
    // opponents not yet known taken at the average of those known; nullopt
    // when no score reaches the norm.
    std::optional<std::int64_t> halves;
};

// One norm of one player: the figures of the best choice of rounds that gives
// it, or, when none does, of every counted game.
struct NormCheck {
    Norm norm = Norm::GM;
    bool achieved = false;

    // The choice: the first keptRounds rounds (1.4.1e), less the won games
    // of the rounds in droppedRounds (bit r: round r, 0-based; 1.4.1f).
    std::size_t keptRounds = 0;
    std::uint64_t droppedRounds = 0;
    // The announced rounds not kept: after the kept ones, and won games left out.
    std::int64_t roundsLeftOut = 0;
    bool nineRoundAllowance = false;   // 1.4.1c
    bool lastRoundForfeitLoss = false; // 1.4.2c
    bool federationExempt = false;

    std::int64_t games = 0;
    std::int64_t minimumGames = kMinimumGames;
    std::int64_t halves = 0;
    std::int64_t foreignFederations = 0;
    std::int64_t ownFederation = 0;
    std::int64_t ownFederationMaximum = 0;
    std::int64_t oneFederation = 0; // the most of any one federation
    std::string oneFederationCode;
    std::int64_t oneFederationMaximum = 0;
    std::int64_t titleHolders = 0;
    std::int64_t titleHoldersMinimum = 0;
    std::int64_t normTitled = 0;
    std::int64_t normTitledMinimum = 0;

    std::optional<RaisedOpponent> raised;
    std::int64_t ratingSum = 0; // after the floor
    std::optional<std::int64_t> average;
    std::optional<std::int64_t> percent;
    bool percentOnlyRounded = false; // 35 % reached only by rounding the percentage
    std::optional<std::int64_t> dp;
    std::optional<std::int64_t> performance;

    std::array<bool, kCriterionCount> fails{};
    std::int64_t gamesValue = 0; // 0 when not achieved

    // Opponents left out for an unknown federation, by player index.
    std::vector<std::size_t> unknownFederation;

    std::optional<NormNeed> need;

    bool failsCriterion(NormCriterion criterion) const { return fails[static_cast<std::size_t>(criterion)]; }
};

// What the event itself says for every norm.
struct NormEvent {
    std::size_t rounds = 0;          // the rounds the file holds
    std::size_t playedRounds = 0;    // those before the first one not played yet
    std::size_t announcedRounds = 0; // XXR, the round robin's, or the file's
    bool roundRobin = false;
    bool doubleRoundRobin = false;
    bool inProgress() const { return playedRounds < announcedRounds; }
    // 1.4.3d's head counts, from the file.
    std::int64_t bigSwissForeigners = 0;
    std::int64_t bigSwissFederations = 0;
    std::int64_t bigSwissTitled = 0;
    bool bigSwissMet() const
    {
        return bigSwissForeigners >= kBigSwissForeigners && bigSwissFederations >= kBigSwissFederations &&
               bigSwissTitled >= kBigSwissTitled;
    }
};

// The norms of every player of an event. Reads titles, federations and
// ratings through the EventRatings, so a list in force counts as it does
// there.
class TitleNorms {
public:
    // ratings must outlive this.
    TitleNorms(const EventRatings &ratings, NormExemption exemption);

    const EventRatings &ratings() const { return *ratings_; }
    const NormEvent &event() const { return event_; }
    NormExemption exemption() const { return exemption_; }

    // The norms the player could still gain, GM, IM, WGM, WIM in that order:
    // none for a title held or a higher one of the same line, the women's
    // norms only for women.
    std::vector<Norm> normsFor(std::size_t player) const;

    // The best choice of rounds for a norm (largest games value, then fewest
    // rounds left out, then the most rounds kept, then the earliest won games
    // left out), or the figures of every counted game when none gives it.
    // check searches with bounds that never skip a choice that could win;
    // checkReference tries every choice, and is what check is held to.
    NormCheck check(std::size_t player, Norm norm) const;
    NormCheck checkReference(std::size_t player, Norm norm) const;

    // Every round of a player as a check's choice leaves it.
    std::vector<NormGame> games(std::size_t player, const NormCheck &check) const;

private:
    struct Round;
    struct Figures;
    struct Scratch;
    class Rounds;

    Rounds roundsOf(std::size_t player) const;
    bool exemptFor(std::size_t player) const;
    Figures figures(const Rounds &rounds, Norm norm, std::size_t kept, std::uint64_t dropped, Scratch &scratch) const;
    NormCheck checkOf(const Rounds &rounds, Norm norm, std::size_t kept, std::uint64_t dropped, Scratch &scratch) const;
    void addNeed(const Rounds &rounds, NormCheck &check) const;
    void readEvent();

    const EventRatings *ratings_;
    NormExemption exemption_;
    NormEvent event_;
    // Each player's federation as a small number: the first index of its
    // code among the players; kFid and kNoFederation for those two.
    std::vector<std::int32_t> federationIds_;
    std::vector<std::string> federationCodes_;
    std::int32_t federationCount_ = 0;
    std::vector<FideTitle> titles_;
    std::vector<bool> scorelessUnrated_;
};

// The points (in halves) a check that is not a norm lacks on its own games,
// when only the points fail it (Ra met, every count met): nullopt for a norm,
// or when more points would not make one.
std::optional<std::int64_t> halvesShort(const NormCheck &check);

// The rating a norm uses for a player: the FIDE rating (the list's where the
// EventRatings take it), 0 when unrated or off FIDE's list.
std::int32_t normRating(const EventRatings &ratings, std::size_t player);

} // namespace xadrelo::event
