#pragma once

// The event windows live in a module of their own, with what only they and
// their reports use (the print support, the spreadsheet writer and the zip
// library under it): most starts of the program never open an event, and
// the loader would map all of that at every start. The program loads the
// module the first time an event is opened; this header is all the two
// share.
//
// Across the boundary goes one plain function and nothing with a vtable of
// ours: each side keeps its own copy of our classes' type information, so a
// virtual call through one of our classes would meet a type the other side
// does not know as its own (the undefined-behaviour checker stops on it).

#include "trf/tournament_report.h"
#include "ui/player_lookup.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// A player's rating and counted games, as the rating window's game list
// takes them.
struct CalculatorGames {
    QString playerRating;
    struct Game {
        QString name;
        QString rating;
        QString result; // "1", "1/2 - 1/2" or "0"
    };
    std::vector<Game> games;
};

// Called from the event loop when the user sends a player's games to the
// rating window ("Abrir na calculadora"); from is the event window.
using ToCalculator = std::function<void(QWidget *from, const CalculatorGames &games)>;

// Builds the window of an event read from the file at path, not yet shown;
// it deletes itself when closed.
using MakeEventWindow = QWidget *(xadrelo::trf::Event &&event, const QString &path, const ToCalculator &toCalculator);

// The module's one exported symbol, a MakeEventWindow.
inline constexpr char kMakeEventWindowSymbol[] = "xadrelo_make_event_window";

// The same function, linked in: for the tests and benchmarks that build event
// windows in their own process.
QWidget *makeEventWindow(xadrelo::trf::Event &&event, const QString &path, const ToCalculator &toCalculator);

// The rating window's completion asks the lists through the module too: the
// database library is mapped when a name is first completed, not at start.
using LookUpPlayers = PlayerLookupAnswer(const QString &text, std::size_t limit);
inline constexpr char kLookUpPlayersSymbol[] = "xadrelo_look_up_players";
// The latest imported list of the database at its default path.
PlayerLookupAnswer lookUpPlayers(const QString &text, std::size_t limit);
