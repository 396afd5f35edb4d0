#include "event_ui/event_module.h"

#include "event_ui/event_window.h"
#include "event_ui/list_import.h"
#include "event_ui/period_window.h"
#include "event_ui/player_card.h"
#include "fault/fault.h"
#include "lists/rating_database.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace xadrelo::ui {

namespace {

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

QWidget *makePeriodWindow(std::vector<xadrelo::trf::Event> &&events, const QStringList &paths, QString &refusal)
{
    try {
        return new PeriodWindow(std::move(events), paths);
    } catch (const xadrelo::fault::Fault &e) { // a period refused, or the list's database asked for it
        refusal = QString::fromStdString(e.message());
        return nullptr;
    }
}

// The database stays open between keystrokes; a new one is opened when the
// data folder changes or while no list is imported (one may be imported
// meanwhile, by this program or by xadrelo-calc).
struct OpenDatabase {
    std::string path;
    std::unique_ptr<xadrelo::lists::RatingDatabase> database;
};

PlayerLookupAnswer lookUpPlayers(const QString &text, std::size_t limit)
{
    using namespace xadrelo::lists;
    static OpenDatabase open;
    PlayerLookupAnswer answer;
    try {
        const std::string path = RatingDatabase::defaultPath();
        if (open.database == nullptr || open.path != path) {
            open.database = std::make_unique<RatingDatabase>(path);
            open.path = path;
        }
        const std::vector<Month> months = open.database->months();
        if (months.empty()) {
            open.database.reset();
            return answer;
        }
        for (const ListedPlayer &p : open.database->lookup(text.trimmed().toStdString(), months.back(), limit))
            answer.players.push_back({p.fideId, QString::fromStdString(p.name), QString::fromStdString(p.federation),
                                      QString::fromStdString(p.title.empty() ? p.womenTitle : p.title),
                                      p.standard ? std::optional<int>(p.standard->rating) : std::nullopt, p.birthYear});
    } catch (const DatabaseError &e) {
        open.database.reset();
        answer.fault = QString::fromStdString(e.message());
    }
    return answer;
}

QWidget *openPlayerCard(std::int64_t fideId, QWidget *parent, QString &refusal)
{
    try {
        // nullptr with no refusal: an ID no list holds, said already.
        return PlayerCard::open(fideId, std::nullopt, parent);
    } catch (const std::runtime_error &e) {
        refusal = QString::fromUtf8(e.what());
        return nullptr;
    }
}

void importFideList(QWidget *parent)
{
    ListImports::instance().askAndImport(parent);
}

} // namespace

const EventModule &linkedEventModule()
{
    static constexpr EventModule table{
        .makeEventWindow = &makeEventWindow,
        .makePeriodWindow = &makePeriodWindow,
        .lookUpPlayers = &lookUpPlayers,
        .openPlayerCard = &openPlayerCard,
        .importFideList = &importFideList,
    };
    return table;
}

} // namespace xadrelo::ui
