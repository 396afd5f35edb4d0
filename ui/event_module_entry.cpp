// The entry of the event windows' module: the one symbol it exports (the
// rest is hidden, its static libraries' symbols included), found by name
// when the program loads it.

#include "ui/event_module.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) QWidget *
xadrelo_make_event_window(xadrelo::trf::Event &&event, const QString &path, const ToCalculator &toCalculator)
{
    return makeEventWindow(std::move(event), path, toCalculator);
}

// The signature the program looks the symbol up with.
static_assert(std::is_same_v<decltype(xadrelo_make_event_window), MakeEventWindow>);
