#pragma once

// The rating window's question to the FIDE lists: who, in the latest
// imported list, answers to what the user has typed. The database lives in
// the event windows' module (see event_ui/event_module.h), so the answer
// crosses the boundary as plain values.

#include <QString>

class QWidget;

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace xadrelo::ui {

// A player as the completion shows one.
struct LookedUpPlayer {
    std::int64_t fideId = 0;
    QString name; // as the list writes it
    QString federation;
    QString title; // the title, else the women's title
    std::optional<int> standard;
    std::optional<int> birthYear;
};

struct PlayerLookupAnswer {
    // Empty when no list is imported.
    std::vector<LookedUpPlayer> players;
    // The database's fault, the whole line to show; empty when it answered.
    QString fault;
};

// By FIDE ID when text is all digits, else by the words of the name; at
// most limit players, the strongest first.
using PlayerLookup = std::function<PlayerLookupAnswer(const QString &text, std::size_t limit)>;

// Opens the card of the player with this FIDE ID (event_ui/player_card.h), a
// window over the one given; raises std::runtime_error with the line to
// show when it cannot.
using PlayerCardOpener = std::function<void(std::int64_t fideId, QWidget *over)>;

} // namespace xadrelo::ui
