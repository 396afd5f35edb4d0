#include "event_ui/event_window.h"

#include "event/rating_period.h"
#include "event/texts.h"
#include "event_ui/corrected_trf.h"
#include "event_ui/event_norms.h"
#include "event_ui/event_reports.h"
#include "event_ui/event_sort_filter_model.h"
#include "event_ui/event_table_model.h"
#include "event_ui/list_import.h"
#include "event_ui/player_card.h"
#include "event_ui/player_games_model.h"
#include "event_ui/window_parts.h"
#include "lists/rating_database.h"
#include "window/program_icon.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace xadrelo::ui {

using xadrelo::event::ReportColumn;

namespace {

const QString kOpenTip = QStringLiteral("Leva o rating e as partidas contadas para a janela de rating (Ctrl+Enter)");
const QString kUnratedTip =
    QStringLiteral("Jogador sem rating: a janela de rating calcula a partir do rating do jogador");

} // namespace

namespace {

// The K cell's editor: a whole number from 1 to 700, as the rule allows.
class KDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QSpinBox(parent);
        editor->setRange(1, 700);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignRight);
        return editor;
    }
};

QLabel *buddyLabel(const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

EventWindow::ListInForce EventWindow::openListInForce(const std::optional<xadrelo::trf::Date> &start, bool period)
{
    const QString whose = period ? QStringLiteral("do período") : QStringLiteral("do torneio");
    if (!start)
        return {nullptr, (period ? QStringLiteral("Nenhum arquivo diz a data de início do torneio (registro 042): ")
                                 : QStringLiteral("O arquivo não diz a data de início do torneio (registro 042): ")) +
                             QStringLiteral("o K da FIDE vem da regra, sem lista FIDE.")};
    try {
        std::unique_ptr<xadrelo::lists::PlayerList> list =
            xadrelo::lists::listInForce(xadrelo::lists::Month{start->year, start->month});
        if (list == nullptr)
            return {nullptr, QStringLiteral("Nenhuma lista FIDE importada de um mês até o início %1: "
                                            "o K da FIDE vem da regra. %2")
                                 .arg(whose, period ? QStringLiteral("Importe uma lista com xadrelo-calc "
                                                                     "--import-list ARQUIVO.")
                                                    : QStringLiteral("Importe uma com o botão Importar lista FIDE… "
                                                                     "(Ctrl+L)."))};
        // The words are the rating's (showListInForce): they name its type.
        return {std::move(list), QString()};
    } catch (const xadrelo::lists::DatabaseError &e) {
        // The event still opens, rated as without a list, and says why.
        return {nullptr, QString::fromStdString(e.message()) + QStringLiteral(": o K da FIDE vem da regra.")};
    }
}

EventWindow::EventWindow(xadrelo::trf::Event event, const QString &path, QWidget *parent)
    : QWidget(parent), path_(path), event_(std::move(event)), listInForce_(openListInForce(event_.start())),
      ratings_(event_, xadrelo::event::RatingOptions{std::nullopt, listInForce_.list.get()})
{
    setObjectName(QStringLiteral("EventWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString name = QString::fromStdString(event_.name);
    setWindowTitle((name.isEmpty() ? QFileInfo(path).fileName() : name) + QStringLiteral(" — Xadrelo"));
    setWindowIcon(programIcon());

    table_ = std::make_unique<EventTableModel>(ratings_);
    view_ = std::make_unique<EventSortFilterModel>(*table_);
    games_ = std::make_unique<PlayerGamesModel>(ratings_);

    head_ = makeWindowHeader(this, headLines(*table_), listInForce_.words);
    makeTools();
    makePlayerTable();
    makeDetail();
    layOut();
    connectControls();
    addShortcuts();
    addPlayerCardAction();

    // The first player is shown from the start, so that the detail is never
    // an empty box.
    if (view_->rowCount() > 0)
        playerTable_->setCurrentIndex(view_->index(0, 0));
    showPlayer();
    sizeToScreen(this);
    playerTable_->setFocus();
}

void EventWindow::makeTools()
{
    filter_ = makeNameFilter(this);
    // Beside the name filter and with it: the players the list in force
    // differs on, and only with a list to differ.
    onlyDifferences_ = new QCheckBox(QStringLiteral("Só &diferenças"), this);
    onlyDifferences_->setObjectName(QStringLiteral("OnlyDifferences"));
    ratingChoice_ =
        makeRatingChoice(this, ratings_.ratingType(), ratings_.fileRatings(), [this] { ratingChoiceChanged(); });
    showListInForce();
    norms_ = std::make_unique<EventNorms>(ratings_, *table_, *view_, this);
    everyoneK_ = new QSpinBox(this);
    everyoneK_->setObjectName(QStringLiteral("EveryoneK"));
    everyoneK_->setRange(0, 700);
    everyoneK_->setSpecialValueText(QStringLiteral("pela regra"));
    everyoneK_->setToolTip(QStringLiteral("O K da regra da FIDE para todos os jogadores (o limite de 700 ainda vale)"));
    const ReportButtons buttons = makeReportButtons(this);
    exportButton_ = buttons.exportButton;
    printButton_ = buttons.printButton;
    correctedTrfButton_ = makeCorrectedTrfButton(this);
    enableCorrectedTrf(correctedTrfButton_, listInForce_.list != nullptr);
}

void EventWindow::makePlayerTable()
{
    playerTable_ = new QTableView(this);
    setUpPlayerTable(playerTable_, view_.get(), QStringLiteral("Jogadores"), filter_);
    playerTable_->setSortingEnabled(true);
    playerTable_->sortByColumn(table_->columnOf(ReportColumn::Number), Qt::AscendingOrder);
    playerTable_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    playerTable_->setItemDelegateForColumn(table_->columnOf(ReportColumn::FideK), new KDelegate(playerTable_));
    playerTable_->horizontalHeader()->setResizeContentsPrecision(200);
    fitColumns();
    playerTable_->horizontalHeader()->setStretchLastSection(true);
    playerTable_->installEventFilter(this); // F2 and Delete: the player's K

    // The columns of one rule can be put away, from the header's menu.
    const auto ruleColumns = [this](const QString &text, const std::vector<ReportColumn> &columns) {
        auto *action = new QAction(text, this);
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::toggled, this, [this, columns](bool shown) {
            for (const ReportColumn column : columns)
                playerTable_->setColumnHidden(table_->columnOf(column), !shown);
        });
        playerTable_->horizontalHeader()->addAction(action);
    };
    playerTable_->horizontalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    ruleColumns(QStringLiteral("Colunas do adversário médio"), {ReportColumn::NewRating, ReportColumn::Change});
    ruleColumns(QStringLiteral("Colunas da regra da FIDE"),
                {ReportColumn::FideK, ReportColumn::FideChange, ReportColumn::FideNewRating});
}

void EventWindow::makeDetail()
{
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("PlayerDetail"));
    detail_->setTextFormat(Qt::PlainText);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    gameTable_ = makeGameList(this, games_.get(), QStringLiteral("Partidas do jogador"),
                              playerTable_->verticalHeader()->defaultSectionSize(), PlayerGamesModel::Opponent,
                              static_cast<int>(std::min<std::size_t>(event_.roundCount(), kRoundsInSight)));
    openButton_ = new QPushButton(QStringLiteral("Abrir na &calculadora"), this);
    openButton_->setObjectName(QStringLiteral("OpenInCalculator"));
    openButton_->setToolTip(kOpenTip);
    openButton_->setEnabled(false);
}

void EventWindow::layOut()
{
    auto *tools = new QHBoxLayout;
    tools->addWidget(buddyLabel(QStringLiteral("&Filtrar:"), filter_, this));
    tools->addWidget(filter_, 1);
    tools->addWidget(onlyDifferences_);
    tools->addSpacing(12);
    tools->addWidget(buddyLabel(QStringLiteral("K para &todos:"), everyoneK_, this));
    tools->addWidget(everyoneK_);
    tools->addSpacing(12);
    tools->addWidget(exportButton_);
    tools->addWidget(printButton_);
    tools->addWidget(correctedTrfButton_);

    auto *detailBox = new QWidget(this);
    auto *detailLayout = new QVBoxLayout(detailBox);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    auto *detailTop = new QHBoxLayout;
    detailTop->addWidget(detail_, 1);
    detailTop->addWidget(openButton_);
    detailLayout->addLayout(detailTop);
    detailLayout->addWidget(gameTable_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(head_.title);
    layout->addWidget(head_.facts);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(head_.listWords, 1);
    addRatingChoice(listRow, ratingChoice_); // beside the words it changes
    listRow->addWidget(makeListImportButton(this), 0, Qt::AlignTop);
    layout->addLayout(listRow);
    layout->addLayout(tools);
    // The norms' own row: the tools' is as wide as a small screen allows.
    auto *normsRow = new QHBoxLayout;
    normsRow->addWidget(norms_->onlyNorms());
    normsRow->addSpacing(12);
    normsRow->addWidget(buddyLabel(QStringLiteral("Is&enção das federações:"), norms_->exemption(), this));
    normsRow->addWidget(norms_->exemption());
    normsRow->addStretch(1);
    layout->addLayout(normsRow);
    layout->addWidget(splitPlayersAndDetail(this, playerTable_, detailBox), 1);

    setTabOrder(filter_, onlyDifferences_);
    setTabOrder(onlyDifferences_, everyoneK_);
    setTabOrder(everyoneK_, ratingChoice_.fileRatings);
    setTabOrder(ratingChoice_.fileRatings, ratingChoice_.type);
    setTabOrder(ratingChoice_.type, exportButton_);
    setTabOrder(exportButton_, printButton_);
    setTabOrder(printButton_, norms_->onlyNorms());
    setTabOrder(norms_->onlyNorms(), norms_->exemption());
    setTabOrder(norms_->exemption(), playerTable_);
    setTabOrder(playerTable_, openButton_);
    setTabOrder(openButton_, gameTable_);
}

void EventWindow::connectControls()
{
    connect(filter_, &QLineEdit::textChanged, view_.get(), &EventSortFilterModel::setNameFilter);
    connect(onlyDifferences_, &QCheckBox::toggled, view_.get(), &EventSortFilterModel::setOnlyDifferences);
    connect(everyoneK_, &QSpinBox::valueChanged, this, &EventWindow::everyoneKChanged);
    // Queued, so that a failure reaches the application's error box from the
    // event loop, never through Qt's own code.
    connect(exportButton_, &QPushButton::clicked, this, &EventWindow::exportReport, Qt::QueuedConnection);
    connect(printButton_, &QPushButton::clicked, this, &EventWindow::printReport, Qt::QueuedConnection);
    connect(correctedTrfButton_, &QPushButton::clicked, this, &EventWindow::exportCorrectedTrf, Qt::QueuedConnection);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this), &QShortcut::activated,
            correctedTrfButton_, &QPushButton::animateClick);
    connect(openButton_, &QPushButton::clicked, this, &EventWindow::sendToCalculator, Qt::QueuedConnection);
    connect(playerTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &EventWindow::showPlayer);
    connect(table_.get(), &QAbstractItemModel::dataChanged, this, [this] {
        games_->refreshFide();
        showPlayer();
        fitColumns(); // a K of 35 "(limitado)" is wider than the 20 it replaced
    });
    connect(&ListImports::instance(), &ListImports::imported, this, &EventWindow::refreshListInForce);
}

void EventWindow::addShortcuts()
{
    addPlayerWindowShortcuts(
        this, filter_, playerTable_, [this] { exportReport(); }, [this] { printReport(); });
    const auto toCalculator = [this](const QKeySequence &keys) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &EventWindow::sendToCalculator,
                Qt::QueuedConnection);
    };
    toCalculator(QKeySequence(Qt::CTRL | Qt::Key_Return));
    toCalculator(QKeySequence(Qt::CTRL | Qt::Key_Enter));
}

void EventWindow::addPlayerCardAction()
{
    // The player's card: what the FIDE lists say of him, month by month.
    cardAction_ = new QAction(QStringLiteral("Ficha do jogador…"), this);
    cardAction_->setObjectName(QStringLiteral("PlayerCardAction"));
    cardAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(cardAction_, &QAction::triggered, this, &EventWindow::openPlayerCard, Qt::QueuedConnection);
    playerTable_->addAction(cardAction_);
    playerTable_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(playerTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EventWindow::updateCardAction);
    updateCardAction();
    // Ctrl+N: the current player's norm certificate.
    playerTable_->addAction(norms_->certificateAction());
    connect(playerTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { norms_->setCurrentPlayer(selectedPlayer()); });
    norms_->setCurrentPlayer(selectedPlayer());
}

EventWindow::~EventWindow() = default;

void EventWindow::fitColumns()
{
    // "Na lista" shows the list's values short, so that it fits beside the
    // others; its tooltip and the detail below hold it whole.
    fitPlayerColumns(playerTable_);
}

int EventWindow::selectedPlayer() const
{
    const QModelIndex current = playerTable_->currentIndex();
    return current.isValid() ? view_->mapToSource(current).row() : -1;
}

CalculatorGames EventWindow::calculatorGames() const
{
    CalculatorGames out;
    const int index = selectedPlayer();
    if (index < 0)
        return out;
    const xadrelo::trf::Player &player = event_.players[static_cast<std::size_t>(index)];
    out.playerRating = player.rating != 0 ? QString::number(player.rating) : QString();
    for (const xadrelo::event::CountedGame &game : ratings_.countedGames(static_cast<std::size_t>(index))) {
        const std::string_view result = xadrelo::resultTextOfHalves(game.halves);
        out.games.push_back({QString::fromStdString(event_.player(game.opponent)->name),
                             QString::number(game.opponentRating),
                             QString::fromLatin1(result.data(), static_cast<qsizetype>(result.size()))});
    }
    return out;
}

void EventWindow::showPlayer()
{
    const int index = selectedPlayer();
    if (games_->player() != index)
        games_->setPlayer(index);
    // The rating window needs the player's rating: an unrated player would
    // only meet a conversion error there.
    const bool rated = index >= 0 && event_.players[static_cast<std::size_t>(index)].rating != 0;
    openButton_->setEnabled(rated);
    openButton_->setToolTip(index >= 0 && !rated ? kUnratedTip : kOpenTip);
    if (index < 0) {
        detail_->setText(QStringLiteral("Escolha um jogador na tabela para ver as suas partidas."));
        return;
    }
    const xadrelo::trf::Player &player = event_.players[static_cast<std::size_t>(index)];
    const xadrelo::PerformanceFigures &f = ratings_.figures(static_cast<std::size_t>(index)).performance;
    QString text = QStringLiteral("%1 %2").arg(player.startingRank).arg(QString::fromStdString(player.name));
    text += player.rating != 0 ? QStringLiteral(", rating %1").arg(player.rating) : QStringLiteral(", sem rating");
    if (f.performance)
        text += QStringLiteral(" · desempenho %1").arg(*f.performance);
    const QString note = QString::fromUtf8(xadrelo::event::firstRatingNoteText(f.note));
    if (player.rating == 0) {
        text += f.firstRating ? QStringLiteral(" · rating inicial %1").arg(*f.firstRating)
                              : QStringLiteral(" · sem rating inicial");
        if (!note.isEmpty())
            text += QStringLiteral(" (%1)").arg(note);
    } else if (!ratings_.figures(static_cast<std::size_t>(index)).fideRated) {
        text += QStringLiteral(" · %1").arg(note); // why FIDE's rule gives him nothing
    }
    if (const QString inList = table_->cellText(index, ReportColumn::InList, QLatin1Char(',')); !inList.isEmpty())
        text += QStringLiteral(" · na lista: %1").arg(inList);
    detail_->setText(text);
}

namespace {

// The FIDE ID of the event's player index, if the file gives one.
std::optional<std::int64_t> fideIdOfPlayer(const xadrelo::trf::Event &event, int index)
{
    if (index < 0)
        return std::nullopt;
    const std::optional<std::int64_t> id =
        xadrelo::event::fideIdOf(event.players[static_cast<std::size_t>(index)].fideNumber);
    return id && *id != 0 ? id : std::nullopt;
}

} // namespace

void EventWindow::updateCardAction()
{
    const bool identified = fideIdOfPlayer(event_, selectedPlayer()).has_value();
    cardAction_->setEnabled(identified);
    cardAction_->setText(identified ? QStringLiteral("Ficha do jogador…")
                                    : QStringLiteral("Ficha do jogador… (o arquivo não dá o seu ID FIDE)"));
}

void EventWindow::openPlayerCard()
{
    const std::optional<std::int64_t> id = fideIdOfPlayer(event_, selectedPlayer());
    if (!id)
        return;
    // The player as the list the event is rated from says, when there is one.
    PlayerCard::open(*id, listInForce_.list ? std::optional(listInForce_.list->month()) : std::nullopt, this);
}

void EventWindow::showListInForce()
{
    const std::optional<xadrelo::trf::Date> start = event_.start();
    head_.listWords->setText(
        listInForce_.list != nullptr && start
            ? QString::fromStdString(xadrelo::event::ratingBasisText(listInForce_.list->month(),
                                                                     {start->year, start->month}, ratings_.ratingType(),
                                                                     ratings_.fileRatings(), false))
            : QString::fromStdString(xadrelo::event::ratingTypeSentence(ratings_.ratingType())) + listInForce_.words);
    onlyDifferences_->setEnabled(listInForce_.list != nullptr);
    if (correctedTrfButton_ != nullptr)
        enableCorrectedTrf(correctedTrfButton_, listInForce_.list != nullptr);
    onlyDifferences_->setToolTip(
        listInForce_.list != nullptr
            ? QStringLiteral("Só os jogadores em que o arquivo e a lista FIDE em vigor diferem")
            : QStringLiteral("Sem lista FIDE em vigor, não há com o que comparar"));
    ratingChoice_.enable(listInForce_.list != nullptr);
}

void EventWindow::ratingChoiceChanged()
{
    const xadrelo::event::RatingType type = ratingChoice_.chosenType();
    const int player = selectedPlayer();
    games_->setPlayer(-1); // its games are rated again too
    // The time control's type is not "asked for": the head says so.
    table_->setRating(type == xadrelo::event::ratingTypeOf(event_) ? std::nullopt : std::optional(type),
                      ratingChoice_.fileRatings->isChecked());
    norms_->recount(); // the norms read the same ratings
    head_.facts->setText(headLines(*table_).mid(1).join(QLatin1Char('\n')));
    showListInForce();
    fitColumns();
    if (player >= 0)
        playerTable_->setCurrentIndex(view_->mapFromSource(table_->index(player, 0)));
    showPlayer();
}

void EventWindow::refreshListInForce()
{
    ListInForce fresh = openListInForce(event_.start());
    table_->setList(fresh.list.get()); // before the old list goes
    norms_->recount();
    listInForce_ = std::move(fresh);
    if (listInForce_.list == nullptr)
        onlyDifferences_->setChecked(false);
    showListInForce();
    fitColumns(); // the "Na lista" column comes or goes with the list
}

void EventWindow::everyoneKChanged(int value)
{
    table_->setEveryoneK(value == 0 ? std::nullopt : std::optional<std::int32_t>(value));
}

void EventWindow::exportTo(const QString &path)
{
    writeReport(*table_, path);
}

void EventWindow::exportReport()
{
    exportReportAsked(this, *table_, path_);
}

void EventWindow::printReport()
{
    printReportAsked(this, *table_, windowTitle());
}

void EventWindow::exportCorrectedTrf()
{
    if (listInForce_.list != nullptr)
        exportCorrectedTrfAsked(this, path_, *listInForce_.list, ratings_.ratingType());
}

void EventWindow::sendToCalculator()
{
    if (!openButton_->isEnabled()) // no player chosen, or an unrated one
        return;
    emit openInCalculator(calculatorGames());
}

bool EventWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Delete on a K cell gives the player back the K of the rule (or of
    // everyone); while the cell is edited, keys go to its editor instead.
    // F2 edits the chosen player's K from whichever cell is current.
    if (watched == playerTable_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        const QModelIndex current = playerTable_->currentIndex();
        if (current.isValid()) {
            const QModelIndex k = current.siblingAtColumn(table_->columnOf(ReportColumn::FideK));
            if (k.flags() & Qt::ItemIsEditable) {
                playerTable_->setCurrentIndex(k);
                playerTable_->edit(k);
            }
            return true;
        }
    }
    if (watched == playerTable_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        const QModelIndex current = playerTable_->currentIndex();
        if (current.isValid() && current.column() == table_->columnOf(ReportColumn::FideK)) {
            view_->setData(current, QVariant());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace xadrelo::ui
