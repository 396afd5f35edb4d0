#include "ui/period_window.h"

#include "ui/event_reports.h"
#include "ui/event_sort_filter_model.h"
#include "ui/period_games_model.h"
#include "ui/period_table_model.h"
#include "ui/player_table.h"
#include "ui/program_icon.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>

#include <algorithm>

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
      period_(periodEvents(events_, paths_), {}, listInForce_.list.get())
{
    setObjectName(QStringLiteral("PeriodWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon());

    table_ = std::make_unique<PeriodTableModel>(period_);
    view_ = std::make_unique<EventSortFilterModel>(*table_);
    games_ = std::make_unique<PeriodGamesModel>(period_);

    const QStringList header = table_->headerLines();
    setWindowTitle(header.front() + QStringLiteral(" — Xadrelo"));
    auto *title = new QLabel(header.front(), this);
    title->setObjectName(QStringLiteral("EventTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    auto *facts = new QLabel(header.mid(1).join(QLatin1Char('\n')), this);
    facts->setObjectName(QStringLiteral("EventFacts"));
    facts->setTextFormat(Qt::PlainText);
    auto *list = new QLabel(listInForce_.words, this);
    list->setObjectName(QStringLiteral("ListInForce"));
    list->setTextFormat(Qt::PlainText);
    list->setWordWrap(true);

    filter_ = makeNameFilter(this);
    auto *filterLabel = new QLabel(QStringLiteral("&Filtrar:"), this);
    filterLabel->setBuddy(filter_);
    auto *exportButton = new QPushButton(QStringLiteral("&Exportar…"), this);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    exportButton->setToolTip(QStringLiteral("CSV, planilha do Excel ou PDF (Ctrl+S)"));
    auto *printButton = new QPushButton(QStringLiteral("Im&primir…"), this);
    printButton->setObjectName(QStringLiteral("PrintButton"));
    printButton->setToolTip(QStringLiteral("Ctrl+P"));

    playerTable_ = new QTableView(this);
    playerTable_->setObjectName(QStringLiteral("PlayerTable"));
    playerTable_->setAccessibleName(QStringLiteral("Jogadores do período"));
    playerTable_->setAccessibleDescription(
        QStringLiteral("F4 ordena pela coluna da célula atual; de novo, na ordem inversa"));
    playerTable_->setModel(view_.get());
    // In the order the events first name the players until the user sorts.
    playerTable_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    playerTable_->setSortingEnabled(true);
    playerTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    playerTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    playerTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    playerTable_->setAlternatingRowColors(true);
    playerTable_->setWordWrap(false);
    playerTable_->verticalHeader()->hide();
    playerTable_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    playerTable_->verticalHeader()->setDefaultSectionSize(playerTable_->fontMetrics().height() + 6);
    playerTable_->horizontalHeader()->setHighlightSections(false);
    fitPlayerColumns(playerTable_);
    playerTable_->horizontalHeader()->setStretchLastSection(true);
    playerTable_->setTabKeyNavigation(false);
    new FilterKeys(filter_, playerTable_);

    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("PlayerDetail"));
    detail_->setTextFormat(Qt::PlainText);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Every event's rounds one after the other: as many rows in sight as
    // an 11-round open's.
    gameTable_ = makeGameList(this, games_.get(), QStringLiteral("Partidas do jogador em cada torneio"),
                              playerTable_->verticalHeader()->defaultSectionSize(),
                              PeriodGamesModel::FirstRoundColumn + 2, kRoundsInSight); // the opponent

    auto *tools = new QHBoxLayout;
    tools->addWidget(filterLabel);
    tools->addWidget(filter_, 1);
    tools->addSpacing(12);
    tools->addWidget(exportButton);
    tools->addWidget(printButton);

    auto *detailBox = new QWidget(this);
    auto *detailLayout = new QVBoxLayout(detailBox);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(detail_);
    detailLayout->addWidget(gameTable_);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(playerTable_);
    splitter->addWidget(detailBox);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(facts);
    layout->addWidget(list);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);

    setTabOrder(filter_, exportButton);
    setTabOrder(exportButton, printButton);
    setTabOrder(printButton, playerTable_);
    setTabOrder(playerTable_, gameTable_);

    connect(filter_, &QLineEdit::textChanged, view_.get(), &EventSortFilterModel::setNameFilter);
    // Queued, so that a failure reaches the application's error box from the
    // event loop, never through Qt's own code.
    connect(exportButton, &QPushButton::clicked, this, &PeriodWindow::exportReport, Qt::QueuedConnection);
    connect(printButton, &QPushButton::clicked, this, &PeriodWindow::printReport, Qt::QueuedConnection);
    connect(playerTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PeriodWindow::showPlayer);

    const auto shortcut = [this](const QKeySequence &keys, auto slot, Qt::ConnectionType type) {
        auto *s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, slot, type);
    };
    shortcut(
        QKeySequence::Find,
        [this] {
            filter_->setFocus(Qt::ShortcutFocusReason);
            filter_->selectAll();
        },
        Qt::AutoConnection);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &PeriodWindow::close, Qt::QueuedConnection);
    shortcut(
        QKeySequence(Qt::Key_F4), [this] { sortByCurrentColumn(playerTable_); }, Qt::AutoConnection);
    shortcut(QKeySequence::Save, &PeriodWindow::exportReport, Qt::QueuedConnection);
    shortcut(QKeySequence::Print, &PeriodWindow::printReport, Qt::QueuedConnection);

    if (view_->rowCount() > 0)
        playerTable_->setCurrentIndex(view_->index(0, 0));
    showPlayer();
    QSize size(1240, 720);
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 19 / 20);
    resize(size);
    playerTable_->setFocus();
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
