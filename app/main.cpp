// Xadrelo: the new rating of a chess player from the games of an event.

#include "app/UnitSobre.h"
#include "app/application.h"
#include "app/event_module_loader.h"
#include "app/event_opener.h"
#include "fault/fault.h"
#include "io/files.h"
#include "window/UnitRating.h"
#include "window/player_completer.h"

#include <optional>
#include <stdexcept>

using namespace xadrelo::app;
using namespace xadrelo::ui;

namespace {

// The event windows' module, loaded the first time it is needed (an event
// opened, a name completed, a card or an import asked for) and kept; a load
// that failed is tried again the next time.
EventModule eventModule()
{
    static std::optional<EventModule> module;
    if (!module)
        module = loadEventModule(eventModulePath());
    return *module;
}

} // namespace

int main(int argc, char **argv)
{
    Application app(argc, argv);
    const QStringList files = app.arguments().mid(1);

    // The first window created is the main one; closing it ends the program.
    FormRating = new TFormRating;
    FormSobre = new TFormSobre;
    FormRating->setAboutDialog(FormSobre);
    // What the rating window asks of the FIDE lists comes from the event
    // windows' module too: nothing of it at start.
    FormRating->setPlayerLookup(
        [](const QString &text, std::size_t limit) { return eventModule().lookUpPlayers(text, limit); });
    FormRating->playerCompleter().setCardOpener([](std::int64_t fideId, QWidget *over) {
        QString refusal;
        if (eventModule().openPlayerCard(fideId, over, refusal) == nullptr && !refusal.isEmpty())
            throw std::runtime_error(refusal.toStdString());
    });
    // Queued, so that a module that cannot be loaded reaches the error box
    // from the event loop.
    QObject::connect(
        FormRating, &TFormRating::importListAsked, FormRating, [] { eventModule().importFideList(FormRating); },
        Qt::QueuedConnection);
    int status = 0;
    {
        // The event windows are loaded when the first event is opened.
        EventOpener opener(*FormRating, &eventModule);
        if (files.isEmpty()) {
            opener.makeRatingWindowMain();
            // Showing runs the About dialog first; the window appears when it closes.
            FormRating->show();
            status = app.exec();
        } else {
            // "xadrelo EVENT.trf", as a file manager starts it: the event
            // window alone, and the program ends with its last window.
            // Several files are one rating period, in one window.
            bool opened = false;
            try {
                opener.openAll(files);
                opened = true;
            } catch (const xadrelo::fault::Fault &e) {
                app.showError(QString::fromStdString(e.message()));
            }
            status = opened ? app.exec() : 1;
        }
    }
    delete FormSobre;
    delete FormRating;
    return status;
}
