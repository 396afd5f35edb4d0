#pragma once

// The event windows live in a module of their own, with what only they and
// their reports use (the print support, the spreadsheet writer and the zip
// library under it): most starts of the program never open an event, and
// the loader would map all of that at every start. The program loads the
// module the first time an event is opened; this header is all the two
// share.
//
// Across the boundary goes one table of plain functions (EventModule) and
// nothing with a vtable of ours: each side keeps its own copy of our
// classes' type information, so a virtual call through one of our classes,
// or an exception of ours, would meet a type the other side does not know
// as its own (the undefined-behaviour checker stops on it). So refusals
// cross as text.

#include "trf/tournament_report.h"
#include "window/player_lookup.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace xadrelo::ui {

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

// What the program finds in the module: its entries, one table. An entry
// is one member here and one function in event_module.cpp, set in the table
// there by name; the members have no defaults, so that the compiler warns
// of one left out.
struct EventModule {
    // Builds the window of an event read from the file at path, not yet
    // shown; it deletes itself when closed.
    QWidget *(*makeEventWindow)(xadrelo::trf::Event &&event, const QString &path, const ToCalculator &toCalculator);

    // Builds the window of a rating period from the events read from the
    // files at paths (one each, in their order), not yet shown; it deletes
    // itself when closed. Events that cannot be rated as one period give no
    // window (nullptr) and the reason, one line, in refusal.
    QWidget *(*makePeriodWindow)(std::vector<xadrelo::trf::Event> &&events, const QStringList &paths, QString &refusal);

    // The rating window's completion asks the lists through the module too:
    // the database library is mapped when a name is first completed, not at
    // start. The latest imported list of the database at its default path.
    PlayerLookupAnswer (*lookUpPlayers)(const QString &text, std::size_t limit);

    // The card of a player the completion offers (event_ui/player_card.h):
    // from the latest imported list, a window over parent, shown. What keeps
    // it from opening (the database's fault, no list, an ID no list holds)
    // gives no window (nullptr) and the line to show in refusal; an ID no list
    // holds is no fault: the module says so itself (a box of information),
    // nullptr with refusal empty.
    QWidget *(*openPlayerCard)(std::int64_t fideId, QWidget *parent, QString &refusal);

    // "Importar lista FIDE…" from the rating window (Ctrl+L): the file asked
    // for over parent, then imported behind a progress dialog; it returns at
    // once, and says itself how the import ended.
    void (*importFideList)(QWidget *parent);
};

// The module's one exported symbol, a function of this type: its table,
// which lives as long as the module (never unloaded).
using EventModuleEntry = const EventModule *();
inline constexpr char kEventModuleSymbol[] = "xadrelo_event_module";

// The same table, linked in: for the tests and benchmarks that build event
// windows in their own process.
const EventModule &linkedEventModule();

} // namespace xadrelo::ui
