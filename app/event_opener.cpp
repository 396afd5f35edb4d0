#include "app/event_opener.h"

#include "io/files.h"
#include "trf/tournament_report.h"
#include "ui/UnitRating.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

EventOpener::EventOpener(TFormRating &rating, WindowMaker maker, QObject *parent)
    : QObject(parent), rating_(rating), maker_(std::move(maker))
{
    connect(&rating_, &TFormRating::openEventAsked, this, &EventOpener::askAndOpen, Qt::QueuedConnection);
    connect(
        &rating_, &TFormRating::eventFilesDropped, this,
        [this](const QStringList &paths) {
            for (const QString &path : paths)
                open(path);
        },
        Qt::QueuedConnection);
}

EventOpener::~EventOpener()
{
    // The windows have no parent: they go with the program's end, not later.
    for (const QPointer<QWidget> &window : windows_)
        delete window.data();
}

void EventOpener::makeRatingWindowMain()
{
    ratingIsMain_ = true;
    rating_.installEventFilter(this);
}

bool EventOpener::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &rating_ && event->type() == QEvent::Close && ratingIsMain_)
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    return QObject::eventFilter(watched, event);
}

QWidget *EventOpener::open(const QString &path)
{
    const std::string name = path.toStdString();
    const std::string bytes = xadrelo::io::readWholeFile(name, xadrelo::trf::kMaxReportBytes);
    xadrelo::trf::Event event;
    try {
        event = xadrelo::trf::readTournamentReport(bytes);
    } catch (const xadrelo::trf::ReportError &e) {
        throw xadrelo::io::FileError(QFileInfo(path).fileName().toStdString() + ": " + e.message());
    }
    if (makeWindow_ == nullptr)
        makeWindow_ = maker_();
    QWidget *window = makeWindow_(
        std::move(event), path, [this](QWidget *from, const CalculatorGames &games) { sendToCalculator(from, games); });
    windows_.removeAll(nullptr);
    // Beside the rating window when it is up and there is room; each further
    // window a step down and to the right of the last.
    if (rating_.isVisible()) {
        const QRect screen = rating_.screen()->availableGeometry();
        QPoint at = rating_.frameGeometry().topRight() + QPoint(8, 0);
        if (at.x() + window->width() > screen.right())
            at.setX(std::max(screen.left(), screen.right() - window->width()));
        at += QPoint(24, 24) * static_cast<int>(windows_.size());
        window->move(at);
    }
    windows_.append(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void EventOpener::askAndOpen()
{
    QWidget *parent = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : &rating_;
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Abrir relatório de torneio"), QString(),
                                     QStringLiteral("Relatórios de torneio (*.trf *.txt *.tab);;Todos os arquivos (*)"),
                                     nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty())
        open(path);
}

QString EventOpener::replaceQuestion(std::size_t have, std::size_t bring)
{
    const bool one = have == 1;
    QString text = one ? QStringLiteral("A calculadora já tem 1 partida. ")
                       : QStringLiteral("A calculadora já tem %1 partidas. ").arg(have);
    if (bring == 0)
        return text + (one ? QStringLiteral("Este jogador não tem partida contada: apagá-la?")
                           : QStringLiteral("Este jogador não tem partida contada: apagá-las?"));
    text += one ? QStringLiteral("Substituí-la ") : QStringLiteral("Substituí-las ");
    return text + (bring == 1 ? QStringLiteral("pela partida deste jogador?")
                              : QStringLiteral("pelas %1 partidas deste jogador?").arg(bring));
}

void EventOpener::sendToCalculator(QWidget *from, const CalculatorGames &games)
{
    if (rating_.gameList().size() > 0) {
        QMessageBox ask(QMessageBox::Question, QStringLiteral("Xadrelo"),
                        replaceQuestion(static_cast<std::size_t>(rating_.gameList().size()), games.games.size()),
                        QMessageBox::Yes | QMessageBox::No, from);
        ask.setObjectName(QStringLiteral("ReplaceGamesQuestion"));
        ask.button(QMessageBox::Yes)->setText(QStringLiteral("&Substituir"));
        ask.button(QMessageBox::No)->setText(QStringLiteral("&Cancelar"));
        ask.setDefaultButton(QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes)
            return;
    }
    std::vector<GameList::Entry> entries;
    entries.reserve(games.games.size());
    for (const CalculatorGames::Game &game : games.games)
        entries.push_back({game.name, game.rating, game.result});
    rating_.showForEvent();
    rating_.loadGames(games.playerRating, entries);
}
