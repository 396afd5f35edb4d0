#include "event_ui/period_window.h"

#include "event/texts.h"
#include "event_ui/event_reports.h"
#include "event_ui/event_sort_filter_model.h"
#include "event_ui/period_games_model.h"
#include "event_ui/period_table_model.h"
#include "event_ui/window_parts.h"
#include "window/program_icon.h"

#include <QBoxLayout>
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
    std::vector<xadrelo::event::PeriodEvent> period;
    for (std::size_t i = 0; i < events.size(); ++i)
        period.push_back({&events[i], QFileInfo(paths.value(static_cast<qsizetype>(i))).fileName().toStdString()});
    return period;
}

} // namespace

PeriodWindow::PeriodWindow(std::vector<xadrelo::trf::Event> events, const QStringList &paths, QWidget *parent)
    : QWidget(parent), paths_(paths), events_(std::move(events)),
      listInForce_(EventWindow::openListInForce(xadrelo::event::periodStart(periodEvents(events_, paths_)), true)),
      period_(periodEvents(events_, paths_), {std::nullopt, listInForce_.list.get()})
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
    makePlayerTable();
    makeDetail();
    const std::optional<xadrelo::trf::Date> start = period_.start();
    const QString words =
        listInForce_.list != nullptr && start
            ? QString::fromStdString(xadrelo::event::ratingBasisText(listInForce_.list->month(),
                                                                     {start->year, start->month}, period_.ratingType(),
                                                                     period_.fileRatings(), true))
            : QString::fromStdString(xadrelo::event::ratingTypeSentence(period_.ratingType())) + listInForce_.words;
    layOut(makeWindowHeader(this, header, words), buttons);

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

void PeriodWindow::layOut(const WindowHeader &header, const ReportButtons &buttons)
{
    auto *tools = new QHBoxLayout;
    auto *filterLabel = new QLabel(QStringLiteral("&Filtrar:"), this);
    filterLabel->setBuddy(filter_);
    tools->addWidget(filterLabel);
    tools->addWidget(filter_, 1);
    tools->addSpacing(12);
    tools->addWidget(buttons.exportButton);
    tools->addWidget(buttons.printButton);

    auto *detailBox = new QWidget(this);
    auto *detailLayout = new QVBoxLayout(detailBox);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(detail_);
    detailLayout->addWidget(gameTable_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header.title);
    layout->addWidget(header.facts);
    layout->addWidget(header.listWords);
    layout->addLayout(tools);
    layout->addWidget(splitPlayersAndDetail(this, playerTable_, detailBox), 1);

    setTabOrder(filter_, buttons.exportButton);
    setTabOrder(buttons.exportButton, buttons.printButton);
    setTabOrder(buttons.printButton, playerTable_);
    setTabOrder(playerTable_, gameTable_);
}

PeriodWindow::~PeriodWindow() = default;

int PeriodWindow::selectedPlayer() const
{
    const QModelIndex current = playerTable_->currentIndex();
    return current.isValid() ? view_->mapToSource(current).row() : -1;
}

void PeriodWindow::showPlayer()
{
    const int index = selectedPlayer();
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
    detail_->setText(text);
}

void PeriodWindow::exportTo(const QString &path)
{
    writeReport(*table_, path);
}

void PeriodWindow::exportReport()
{
    exportReportAsked(this, *table_, paths_.value(0));
}

void PeriodWindow::printReport()
{
    printReportAsked(this, *table_, windowTitle());
}

} // namespace xadrelo::ui
