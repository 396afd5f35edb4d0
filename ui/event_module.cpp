#include "ui/event_module.h"

#include "ui/event_window.h"

QWidget *makeEventWindow(xadrelo::trf::Event &&event, const QString &path, const ToCalculator &toCalculator)
{
    auto *window = new EventWindow(std::move(event), path);
    // Queued, so that the rating window's question is asked from the event
    // loop, whose handler shows any error, and not from inside the click.
    QObject::connect(
        window, &EventWindow::openInCalculator, window,
        [window, toCalculator](const CalculatorGames &games) { toCalculator(window, games); }, Qt::QueuedConnection);
    return window;
}
