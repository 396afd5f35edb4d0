#pragma once

// A rating period: the events one month's list rates together. FIDE does not
// rate an event at a time: every game a player played in the period counts
// towards one change, rounded once. Plain C++ with no text formatting, like
// the event's figures it is made from.

#include "arith/fide_rating.h"
#include "event/event_ratings.h"
#include "fault/fault.h"
#include "lists/listed_player.h"
#include "trf/tournament_report.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::event {

// One event of a period, and how the user named it (its file), for the
// messages and the explanation.
struct PeriodEvent {
    const trf::Event *event = nullptr;
    std::string label;
};

// A player's record in one event of the period, and what FIDE's rule counts
// there.
struct PeriodEntry {
    std::size_t event = 0;  // among the period's events
    std::size_t player = 0; // among that event's players
    std::int64_t games = 0;
    std::int64_t halves = 0;
    std::int64_t sum = 0; // the sum of dR there, hundredths; 0 for a player the rule does not rate
};

struct PeriodPlayer {
    std::int64_t fideId = 0; // 0: none, and the player stays with his event
    std::string_view name;   // as his first event writes it
    // What every game of the period is rated from: FIDE's rating of his
    // first event (playerBasis), the same in every event; 0 unrated.
    std::int32_t rating = 0;
    std::optional<int> birthYear;
    std::optional<std::int32_t> listedK; // the K the list in force publishes, of the type
    std::vector<PeriodEntry> entries;    // in the period's order of events

    // Over every event: the games FIDE's rule counts and their points.
    std::int64_t games = 0;
    std::int64_t halves = 0;

    // FIDE's rule over the whole period, for a player it rates: K always,
    // the figures with a counted game.
    bool fideRated = false;
    std::int32_t fideK = 0;
    FideKReason fideKReason = FideKReason::Rating;
    std::optional<FideFigures> fide;
};

// A FIDE ID as report files write it: blank or zeros for none (0), digits for
// an ID; nullopt for any other text.
std::optional<std::int64_t> fideIdOf(std::string_view text);

// The first day of the period: the earliest first day the events give (or
// last day, for an event that gives only that); nullopt when none gives a
// date that reads.
std::optional<trf::Date> periodStart(const std::vector<PeriodEvent> &events);

class RatingPeriod {
public:
    // events (at least one) and the options' list (the one in force at the
    // period's start) must outlive the period. Each event is rated as
    // EventRatings rates it alone (playerBasis decides what each player is
    // rated from), its games summed per player. The events must be of one
    // rating type unless the options give one. Raises fault::Fault, one line,
    // for events that cannot be rated as one period: the same event twice,
    // events of two rating types, a FIDE ID that is no number or stands for
    // two players of one event, a player the files give two ratings or two
    // birth years; and the list's own faults as it is asked.
    explicit RatingPeriod(std::vector<PeriodEvent> events, RatingOptions options = {});

    std::size_t eventCount() const { return events_.size(); }
    const PeriodEvent &event(std::size_t index) const { return events_[index]; }
    // An event's games as the period rates them.
    const EventRatings &eventRatings(std::size_t index) const { return *ratings_[index]; }
    const std::vector<PeriodPlayer> &players() const { return players_; }
    std::optional<trf::Date> start() const { return periodStart(events_); }
    const lists::PlayerList *list() const { return options_.list; }
    RatingType ratingType() const { return *options_.type; }
    bool fileRatings() const { return options_.fileRatings; }

private:
    void checkDistinctEvents() const;
    // The options' type, or the one every event's time control gives.
    RatingType oneRatingType() const;
    void gatherPlayers();
    void takeFigures(PeriodPlayer &player) const;
    void rate(PeriodPlayer &player, std::optional<int> year) const;

    std::vector<PeriodEvent> events_;
    RatingOptions options_;
    std::vector<std::unique_ptr<EventRatings>> ratings_;
    std::vector<PeriodPlayer> players_;
};

} // namespace xadrelo::event
