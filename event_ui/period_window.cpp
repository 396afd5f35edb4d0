/*
 * Rates several events as one period and shows the result in a window. The rated period is one
 * member object: the table model and the games model are built on it, and the sort and filter view
 * stands over the table model. A selected row is mapped through that view to a player's index in
 * the period, which drives the detail text and the list of games. Changing the rating choice rates
 * a second period and moves it into the same object, so the models stay in place while their rows
 * are read again. Export and printing take the table model, not the view, so the user's filter and
 * sort order do not reach the report.
 */
#include "event_ui/period_window.h"

#include "event/texts.h"
#include "event_ui/event_reports.h"
#include "event_ui/event_sort_filter_model.h"
#include "event_ui/period_games_model.h"
#include "event_ui/period_table_model.h"
#include "event_ui/report_source.h"
#include "event_ui/window_parts.h"
#include "window/program_icon.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>

namespace xadrelo::ui {

namespace {

// The events, each named as its file is, for the period's messages.
std::vector<xadrelo::event::PeriodEvent> periodEvents(const std::vector<xadrelo::trf::Event> &events,
                                                      const QStringList &paths)
{
    // The result points into events rather than copying them, so that vector must outlive the
    // period built from it and must not reallocate meanwhile.
    std::vector<xadrelo::event::PeriodEvent> period;
    // QStringList::value gives an empty string past the end, so an event without a path gets an
    // empty name instead of an access out of range.
    for (std::size_t i = 0; i < events.size(); ++i)
        period.push_back({&events[i], QFileInfo(paths.value(static_cast<qsizetype>(i))).fileName().toStdString()});
    return period;
}

} // namespace

// The initializers depend on the order the members are declared in: events_ is filled before
// periodEvents takes pointers into it, the period's start picks the list, and the list is open
// before period_ is rated with it. The events are therefore gathered twice, first for the start
// alone and then for the rating.
PeriodWindow::PeriodWindow(std::vector<xadrelo::trf::Event> events, const QStringList &paths, QWidget *parent)
    : QWidget(parent), paths_(paths), events_(std::move(events)),
      listInForce_(EventWindow::openListInForce(xadrelo::event::periodStart(periodEvents(events_, paths_)), true)),
      period_(periodEvents(events_, paths_), {std::nullopt, listInForce_.list.get()}),
      timeControlType_(period_.ratingType())
{
    setObjectName(QStringLiteral("PeriodWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon());

    table_ = std::make_unique<PeriodTableModel>(period_);
    view_ = std::make_unique<EventSortFilterModel>(*table_);
    games_ = std::make_unique<PeriodGamesModel>(period_);
    const QStringList header = headLines(*table_);
    setWindowTitle(header.front() + QStringLiteral(" — Xadrelo"));

    filter_ = makeNameFilter(this);
    const ReportButtons buttons = makeReportButtons(this);
    ratingChoice_ =
        makeRatingChoice(this, period_.ratingType(), period_.fileRatings(), [this] { ratingChoiceChanged(); });
    // Without an open list the choice stays disabled.
    ratingChoice_.enable(listInForce_.list != nullptr);
    // The player table comes first: makeDetail reads its row height, and the selection model
    // connected below exists once the table has its model.
    makePlayerTable();
    makeDetail();
    head_ = makeWindowHeader(this, header, listWords());
    layOut(buttons);

    connect(filter_, &QLineEdit::textChanged, view_.get(), &EventSortFilterModel::setNameFilter);
    // Queued, so that a failure reaches the application's error box from the
    // event loop, never through Qt's own code.
    connect(buttons.exportButton, &QPushButton::clicked, this, &PeriodWindow::exportReport, Qt::QueuedConnection);
    connect(buttons.printButton, &QPushButton::clicked, this, &PeriodWindow::printReport, Qt::QueuedConnection);
    connect(playerTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PeriodWindow::showPlayer);
    addPlayerWindowShortcuts(
        this, filter_, playerTable_, [this] { exportReport(); }, [this] { printReport(); });

    if (view_->rowCount() > 0)
        playerTable_->setCurrentIndex(view_->index(0, 0));
    // Called directly too, since an empty table selects no row and sends no signal; the detail
    // then shows its prompt.
    showPlayer();
    sizeToScreen(this);
    playerTable_->setFocus();
}

void PeriodWindow::makePlayerTable()
{
    playerTable_ = new QTableView(this);
    setUpPlayerTable(playerTable_, view_.get(), QStringLiteral("Jogadores do período"), filter_);
    // In the order the events first name the players until the user sorts.
    playerTable_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's indicator, so the indicator has to be cleared
    // before this line.
    playerTable_->setSortingEnabled(true);
    playerTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fitPlayerColumns(playerTable_);
    playerTable_->horizontalHeader()->setStretchLastSection(true);
}

void PeriodWindow::makeDetail()
{
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("PlayerDetail"));
    detail_->setTextFormat(Qt::PlainText);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Every event's rounds one after the other: as many rows in sight as
    // an 11-round open's.
    gameTable_ = makeGameList(this, games_.get(), QStringLiteral("Partidas do jogador em cada torneio"),
                              playerTable_->verticalHeader()->defaultSectionSize(),
                              PeriodGamesModel::FirstRoundColumn + 2, kRoundsInSight); // the opponent
}

QString PeriodWindow::listWords() const
{
    const std::optional<xadrelo::trf::Date> start = period_.start();
    // The fuller sentence needs both an open list and a start date, as it sets the list's month
    // against the month the period starts in. Lacking either, the rating type is followed by the
    // words that came with the search for a list.
    return listInForce_.list != nullptr && start
               ? QString::fromStdString(
                     xadrelo::event::ratingBasisText(listInForce_.list->month(), {start->year, start->month},
                                                     period_.ratingType(), period_.fileRatings(), true))
               : QString::fromStdString(xadrelo::event::ratingTypeSentence(period_.ratingType())) + listInForce_.words;
}

void PeriodWindow::ratingChoiceChanged()
{
    // The type is passed on only when it differs from the one the time controls gave. If they gave
    // rapid, choosing blitz passes blitz, and going back to rapid passes nullopt, as the
    // constructor does.
    const xadrelo::event::RatingType type = ratingChoice_.chosenType();
    // Rated whole before anything changes: a fault leaves the window as it was.
    xadrelo::event::RatingPeriod fresh(periodEvents(events_, paths_),
                                       {std::nullopt, listInForce_.list.get(),
                                        type == timeControlType_ ? std::nullopt : std::optional(type),
                                        ratingChoice_.fileRatings->isChecked()});
    // Kept as an index in the period, not a row of the view, because new ratings may change the
    // sorted order.
    const int player = selectedPlayer();
    // Cleared before the period is replaced. It also makes showPlayer load the games again: with
    // the same index still set, it would skip setPlayer and leave the old figures.
    games_->setPlayer(-1);
    // Assigned into period_ rather than put in a new object, because the models refer to this one.
    table_->rerate([&] { period_ = std::move(fresh); });
    head_.facts->setText(headLines(*table_).mid(1).join(QLatin1Char('\n')));
    head_.listWords->setText(listWords());
    fitPlayerColumns(playerTable_);
    if (player >= 0)
        playerTable_->setCurrentIndex(view_->mapFromSource(table_->index(player, 0)));
    // Needed even when the selection is restored: if the current row has not changed,
    // currentRowChanged is not sent.
    showPlayer();
}

void PeriodWindow::layOut(const ReportButtons &buttons)
{
    const WindowHeader &header = head_;
    auto *tools = new QHBoxLayout;
    auto *filterLabel = new QLabel(QStringLiteral("&Filtrar:"), this);
    filterLabel->setBuddy(filter_);
    tools->addWidget(filterLabel);
    tools->addWidget(filter_, 1);
    tools->addSpacing(12);
    tools->addWidget(buttons.exportButton);
    tools->addWidget(buttons.printButton);

    // One widget holds the text and the games, so that the splitter moves them as a single pane.
    auto *detailBox = new QWidget(this);
    auto *detailLayout = new QVBoxLayout(detailBox);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(detail_);
    detailLayout->addWidget(gameTable_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header.title);
    layout->addWidget(header.facts);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(header.listWords, 1);
    addRatingChoice(listRow, ratingChoice_); // beside the words it changes
    layout->addLayout(listRow);
    layout->addLayout(tools);
    layout->addWidget(splitPlayersAndDetail(this, playerTable_, detailBox), 1);

    // Each call places its second widget right after its first, so the pairs must run in sequence.
    // The filter comes before the rating choice here, although the choice is laid out above it.
    setTabOrder(filter_, ratingChoice_.fileRatings);
    setTabOrder(ratingChoice_.fileRatings, ratingChoice_.type);
    setTabOrder(ratingChoice_.type, buttons.exportButton);
    setTabOrder(buttons.exportButton, buttons.printButton);
    setTabOrder(buttons.printButton, playerTable_);
    setTabOrder(playerTable_, gameTable_);
}

// Defaulted here because the header only declares the model classes, and unique_ptr needs the
// complete types to delete them.
PeriodWindow::~PeriodWindow() = default;

int PeriodWindow::selectedPlayer() const
{
    const QModelIndex current = playerTable_->currentIndex();
    // With the table sorted, view row 0 may be the period's player 7; the result is then 7.
    return current.isValid() ? view_->mapToSource(current).row() : -1;
}

void PeriodWindow::showPlayer()
{
    const int index = selectedPlayer();
    // Skipped for the player already loaded, so the constructor's second call does not load the
    // games again.
    if (games_->player() != index)
        games_->setPlayer(index);
    if (index < 0) {
        detail_->setText(QStringLiteral("Escolha um jogador na tabela para ver as suas partidas."));
        return;
    }
    const xadrelo::event::PeriodPlayer &p = period_.players()[static_cast<std::size_t>(index)];
    QString text = QString::fromUtf8(p.name.data(), static_cast<qsizetype>(p.name.size()));
    if (p.fideId != 0)
        text += QStringLiteral(", ID FIDE %1").arg(p.fideId);
    text += p.rating != 0 ? QStringLiteral(", rating %1").arg(p.rating) : QStringLiteral(", sem rating");
    text +=
        p.entries.size() == 1 ? QStringLiteral(" · 1 torneio") : QStringLiteral(" · %1 torneios").arg(p.entries.size());
    if (const QString inList =
            cellText(table_->table().cell(static_cast<std::size_t>(index), xadrelo::event::ReportColumn::InList),
                     QLatin1Char(','));
        !inList.isEmpty())
        text += QStringLiteral(" · na lista: %1").arg(inList);
    detail_->setText(text);
}

void PeriodWindow::exportTo(const QString &path)
{
    writeReport(*table_, path);
}

void PeriodWindow::exportReport()
{
    // The first event's path goes along with the request, or an empty string if there are no
    // paths.
    exportReportAsked(this, *table_, paths_.value(0));
}

void PeriodWindow::printReport()
{
    printReportAsked(this, *table_, windowTitle());
}

} // namespace xadrelo::ui
