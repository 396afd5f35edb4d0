// The window of a rating period, driven through the real widgets on real
// tournament files: an open cut in two by rounds, rated as one period.

#include "event/rating_period.h"
#include "event_ui/event_reports.h"
#include "event_ui/event_sort_filter_model.h"
#include "event_ui/period_table_model.h"
#include "event_ui/period_window.h"
#include "io/files.h"
#include "lists/rating_database.h"
#include "tests/support/qt_test_main.h"
#include "trf/tournament_report.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace xadrelo::ui;

using xadrelo::event::PeriodColumn;
using xadrelo::event::ReportColumn;

namespace {

// The rounds of a report file's players from column 92, ten columns each.
constexpr qsizetype kRounds = 91;

// The file with only the rounds [from, to) of every player, and its event
// named anew, so that the halves are two events of one period.
QString roundsOf(const QString &file, const QString &name, int from, int to)
{
    // Lines are picked by their first four characters: "012 " gets the new name, "001 " keeps its
    // first 91 characters and gains only the wanted rounds, and the rest pass unchanged. For
    // rounds 4 to 9, mid(131, 50) takes columns 132 to 181. No player is dropped, so the
    // opponents' numbers in the kept rounds still point at the right lines. The dates, points and
    // ranks stay those of the whole open.
    QStringList lines;
    for (const QString &line : file.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("012 ")))
            lines << QStringLiteral("012 ") + name;
        else if (line.startsWith(QLatin1String("001 ")))
            lines << line.left(kRounds) + line.mid(kRounds + 10 * from, 10 * (to - from));
        else
            lines << line;
    }
    // split() keeps empty parts, so joining with the same separator restores the file's final
    // newline.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs initTestCase() once to write the two halves of the open, then init() and cleanup()
// around each test, so a test starts with a fresh window on those files. Tests that need other
// players or lists put their own window in window_, which destroys the one init() made. The
// expected figures come mostly from running xadrelo-calc on the same files, so window and command
// line are held to one result.
class PeriodWindowTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one test function are still there for
    // the next. Declared before window_, it is also destroyed after it.
    QTemporaryDir dir_;
    // The two halves in period order, filled by initTestCase(). The window and xadrelo-calc get
    // them in this same order, which decides which event is T1 and which T2.
    QStringList paths_;
    // Empty between tests. A reference to the window's models is good only until this is assigned
    // again or reset.
    std::unique_ptr<PeriodWindow> window_;

    // Reads the table model itself, not the sorted and filtered view model, so a row here keeps
    // its meaning whatever the view shows. The column is looked up by what it holds because its
    // position depends on the number of events.
    QString cell(int row, PeriodColumn column) const
    {
        const PeriodTableModel &model = window_->tableModel();
        return model.index(row, model.columnOf(column)).data().toString();
    }

    // The fixed part fills columns 1 to 89. A round such as "     2 w 1" is ten characters: its
    // first two blanks are columns 90 and 91, the opponent's number ends in column 95, the colour
    // is in 97 and the result in 99. A changed field width would shift all the fields after it.
    static std::string listedLine(int rank, const char *name, int rating, const char *federation, const char *id,
                                  const char *rounds)
    {
        // A line with one round takes about 100 characters, and snprintf cuts a longer one off
        // rather than writing past the buffer.
        char text[300];
        std::snprintf(text, sizeof text, "001 %4d m%3s %-33s %4d %3s %11s %10s %4s %4d%s\n", rank, "", name, rating,
                      federation, id, "1972", "1.0", rank, rounds);
        return text;
    }

    // Two events of December 2026 on players of the list fixture, which
    // differs from them as the event window's tests have it: Aaberg's name
    // and rating (his title blank in the files), an ID the list lacks, a
    // player without one. Rated by a window of their own; the files are
    // left for xadrelo-calc.
    QStringList openListedPeriod()
    {
        // The import comes before the window is built, because the window rates its events on
        // construction. The database object is a temporary, gone at the end of this statement. The
        // imported list stays for later tests, and a second call imports the same file for the
        // same month again.
        xadrelo::lists::RatingDatabase(xadrelo::lists::RatingDatabase::defaultPath())
            .importList(LIST_FIXTURES "players_list.txt", xadrelo::lists::Month{2026, 12});
        // First index the event, second the player. Each game stands twice, once from either side:
        // in the first event player 1 has "2 w 1" and player 2 has "1 b 0". A result changed on
        // one side must be changed on the other. Player 1 wins and then draws, 1.5 points from two
        // games.
        const char *rounds[2][4] = {{"     2 w 1", "     1 b 0", "     4 w =", "     3 b ="},
                                    {"     3 w =", "     4 b 1", "     1 b =", "     2 w 0"}};
        QStringList paths;
        std::vector<xadrelo::trf::Event> events;
        for (int e = 0; e < 2; ++e) {
            // For e = 0 this gives "Etapa 1", starting 2026/12/05; for e = 1 "Etapa 2", starting
            // 2026/12/12. Both starts lie in the month of the imported list.
            const std::string file = "012 Etapa " + std::to_string(e + 1) + "\n042 2026/12/" + (e == 0 ? "05" : "12") +
                                     "\n" + listedLine(1, "Åberg, Anton", 2390, "SWE", "1701991", rounds[e][0]) +
                                     listedLine(2, "A E M, Doshtagir", 1840, "BAN", "10207538", rounds[e][1]) +
                                     listedLine(3, "Silva, Ana", 2000, "BRA", "99999", rounds[e][2]) +
                                     listedLine(4, "Souza, Rui", 1900, "BRA", "", rounds[e][3]);
            paths << dir_.filePath(QStringLiteral("etapa%1.trf").arg(e + 1));
            // The same text is written to disk and parsed for the window, so xadrelo-calc, reading
            // the file, rates the same input.
            xadrelo::io::replaceFile(paths.back().toStdString(), file);
            events.push_back(xadrelo::trf::readTournamentReport(file));
        }
        // The new window is complete before the assignment destroys the one from init(). Callers
        // must therefore take model and widget pointers after this call, not before. The
        // moved-from events are not used again.
        window_ = std::make_unique<PeriodWindow>(std::move(events), paths);
        window_->show();
        return paths;
    }
    // Gives the row in the table model, or -1 if no name matches. It compares the end of the name
    // because a cell can begin with the difference sign: "Anton" finds "≠ Åberg, Anton". With
    // several matches the first row wins, so the ending given must be unique among the players.
    int rowOf(const QString &name) const
    {
        const PeriodTableModel &model = window_->tableModel();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, model.columnOf({ReportColumn::Name, {}})).data().toString().endsWith(name))
                return row;
        return -1;
    }

private slots:
    // The Swiss open's first four rounds one event, its last five another.
    void initTestCase()
    {
        QFile whole(QStringLiteral(FIXTURES "swiss40.trf"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        // Decoded before it is cut, since roundsOf() counts characters: an accented letter takes
        // two bytes in UTF-8 but one column of the report.
        const QString file = QString::fromUtf8(whole.readAll());
        // The ranges are half-open and meet at 4: rounds 1 to 4, then 5 to 9. No round is lost or
        // counted twice, and the detail test relies on this split for its nine rows.
        const struct {
            const char *name, *event;
            int from, to;
        } halves[] = {{"primeira.trf", "Aberto Xadrelo, 1ª etapa", 0, 4},
                      {"segunda.trf", "Aberto Xadrelo, 2ª etapa", 4, 9}};
        for (const auto &half : halves) {
            paths_ << dir_.filePath(QString::fromLatin1(half.name));
            // The event's name is read as UTF-8 because of its "ª"; the file name is plain ASCII,
            // for which Latin-1 is enough.
            xadrelo::io::replaceFile(paths_.back().toStdString(),
                                     roundsOf(file, QString::fromUtf8(half.event), half.from, half.to).toStdString());
        }
    }

    // Reads the files anew for each test, since the events are moved into the window. Sorting,
    // filter and selection left by one test cannot reach the next.
    void init()
    {
        std::vector<xadrelo::trf::Event> events;
        for (const QString &path : paths_)
            events.push_back(xadrelo::trf::readTournamentReport(
                xadrelo::io::readWholeFile(path.toStdString(), xadrelo::trf::kMaxReportBytes)));
        window_ = std::make_unique<PeriodWindow>(std::move(events), paths_);
        window_->show();
        // show() only asks for the window; the wait lets the window system put it on screen before
        // a test uses it. If this fails, Qt Test skips the test function.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Runs after a failed test too. Resetting an empty pointer does nothing, which suits the tests
    // that have already given up their window.
    void cleanup() { window_.reset(); }

    // Every player once, with the figures xadrelo-calc --fide --period gives
    // for the same files (decimal comma aside), and each event's games and
    // points adding up to the period's.
    void figuresAreTheCommandLinesForTheSameFiles()
    {
        // Each tester checks its model at once and again on the model's signals, reporting
        // breaches as test failures. Both are locals, so they go before cleanup() deletes the
        // models they watch.
        QAbstractItemModelTester tester(&window_->tableModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxy(&window_->viewModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QProcess calc;
        calc.start(QStringLiteral(XADRELO_CALC), QStringList({"--fide", "--period"}) + paths_);
        // False also when the program could not be started, so a missing xadrelo-calc fails here
        // and not in the comparisons below.
        QVERIFY(calc.waitForFinished());
        QCOMPARE(calc.exitCode(), 0);
        QStringList lines = QString::fromUtf8(calc.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Drops the empty string that split() leaves after the last newline; with it the count
        // would be 42 instead of the 41 lines of header and players.
        lines.removeAll(QString());
        const PeriodTableModel &model = window_->tableModel();
        QCOMPARE(model.rowCount(), 40);
        QCOMPARE(lines.size(), model.rowCount() + 1);
        const PeriodColumn shown[] = {{ReportColumn::FideId, {}},        {ReportColumn::Name, {}},
                                      {ReportColumn::Rating, {}},        {ReportColumn::FideK, {}},
                                      {ReportColumn::FideGames, {}},     {ReportColumn::FidePoints, {}},
                                      {ReportColumn::FideNewRating, {}}, {ReportColumn::FideChange, {}}};
        // Runs parallel to shown, entry by entry. Field 4, the number of events, has no column in
        // that array and is checked by itself below.
        const int fields[] = {0, 1, 2, 3, 5, 6, 7, 8}; // where each stands in the TSV
        for (int row = 0; row < model.rowCount(); ++row) {
            const QStringList tsv = lines[row + 1].split(QLatin1Char('\t'));
            QCOMPARE(tsv[4], QStringLiteral("2")); // both events
            // The replacement works on a copy of the field and turns "12.50" into the window's
            // "12,50". It runs over the names as well, so a name with a full stop would not match.
            for (std::size_t i = 0; i < std::size(shown); ++i)
                QCOMPARE(cell(row, shown[i]), QString(tsv[fields[i]]).replace(QLatin1Char('.'), QLatin1Char(',')));
            const auto number = [&](ReportColumn column, std::optional<std::size_t> event) {
                return QString(cell(row, {column, event})).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            };
            for (const ReportColumn column : {ReportColumn::FideGames, ReportColumn::FidePoints})
                QCOMPARE(number(column, 0) + number(column, 1), number(column, std::nullopt));
        }
        // A change rounded once over both events, never event by event.
        QVERIFY(lines.filter(QRegularExpression(QStringLiteral("\\t[+-]\\d+\\.(?!00)\\d\\d$"))).size() > 0);
        // Events are indexed from 0 but shown from 1, so index 1 is headed T2.
        QCOMPARE(model.headerData(model.columnOf({ReportColumn::FideGames, 1}), Qt::Horizontal).toString(),
                 QStringLiteral("Partidas\nT2"));
        QCOMPARE(window_->findChild<QLabel *>("EventTitle")->text(), QStringLiteral("Período de rating: 2 torneios"));
        const QString facts = window_->findChild<QLabel *>("EventFacts")->text();
        QVERIFY2(facts.contains(QStringLiteral("T1: Aberto Xadrelo, 1ª etapa · Belo Horizonte")), qPrintable(facts));
        QVERIFY2(facts.contains(QStringLiteral("T2: Aberto Xadrelo, 2ª etapa")), qPrintable(facts));
    }

    // The player chosen: his games of both events, each with its event.
    void detailListsTheGamesOfEveryEventWithItsName()
    {
        // The view shows the view model, so the index must come from there; an index of the table
        // model would not be accepted. Choosing the row is what fills the game table read next.
        window_->playerTable()->setCurrentIndex(window_->viewModel().index(0, 0));
        const QAbstractItemModel *games = window_->gameTable()->model();
        QCOMPARE(games->rowCount(), 9);
        QCOMPARE(games->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Torneio"));
        for (int row = 0; row < games->rowCount(); ++row) {
            // Rows 0 to 3 are the first event's four rounds and rows 4 to 8 the second's five. The
            // round restarts with the event: row 4 gives 4 - 3 = 1, row 8 gives 5.
            const QString event =
                row < 4 ? QStringLiteral("T1 Aberto Xadrelo, 1ª etapa") : QStringLiteral("T2 Aberto Xadrelo, 2ª etapa");
            QCOMPARE(games->index(row, 0).data().toString(), event);
            // Rounds numbered within their event.
            QCOMPARE(games->index(row, 1).data().toString(), QString::number(row < 4 ? row + 1 : row - 3));
        }
        // Barbosa's 5th round of the open, the 1st of the second event: a
        // loss with white to the 7th seed.
        QCOMPARE(games->index(4, 2).data().toString(), QStringLiteral("brancas"));
        // The blank after the 7 keeps a number such as 70 from passing.
        QVERIFY(games->index(4, 3).data().toString().startsWith(QStringLiteral("7 ")));
        QCOMPARE(games->index(4, 5).data().toString(), QStringLiteral("0"));
        QVERIFY(window_->findChild<QLabel *>("PlayerDetail")->text().contains(QStringLiteral("2 torneios")));
    }

    // The CSV and the PDF name every event and its arbiters above the table.
    void reportsNameEveryEvent()
    {
        const QStringList csv = QString::fromUtf8(csvReport(window_->tableModel())).split(QStringLiteral("\r\n"));
        // Seven lines of facts and an empty one that sets them off from the table. Values holding
        // a comma are quoted, as CSV requires. Both events show 20/11 to 29/11 because the halves
        // keep the dates of the whole open.
        QCOMPARE(csv.mid(0, 8),
                 QStringList({QStringLiteral("Início do período,20/11/2026"),
                              QStringLiteral("Torneio T1,\"Aberto Xadrelo, 1ª etapa · Belo Horizonte · "
                                             "20/11/2026 a 29/11/2026\""),
                              QStringLiteral("Torneio T2,\"Aberto Xadrelo, 2ª etapa · Belo Horizonte · "
                                             "20/11/2026 a 29/11/2026\""),
                              QStringLiteral("Árbitros T1,Árbitro Principal"),
                              QStringLiteral("Árbitros T2,Árbitro Principal"), QStringLiteral("Ritmo,padrão"),
                              QStringLiteral("Regra,\"Regulamento de Rating da FIDE em vigor desde 1º de março de "
                                             "2024, com a regra dos 400 pontos em vigor desde 1º de outubro de 2025\""),
                              QString()}));
        QCOMPARE(csv[8], QStringLiteral("ID FIDE,Nome,Título,Fed.,Nascimento,Rating,Partidas T1,Pontos T1,Partidas T2,"
                                        "Pontos T2,Partidas (período),Pontos (período),K (FIDE),Origem do K,"
                                        "Pontos esperados (FIDE),Variação (FIDE),Novo rating (FIDE)"));
        // Eight lines above the table, its header, 40 players, and the empty string after the
        // final line break: 50 parts.
        QCOMPARE(csv.size(), 8 + 1 + 40 + 1);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("periodo.pdf"));
        window_->exportTo(pdf);
        QProcess text;
        // The "-" sends the extracted text to standard output, where the test reads it. Without
        // pdftotext on the machine the wait below fails.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(pdfText.contains(QStringLiteral("T1: Aberto Xadrelo, 1ª etapa")));
        QVERIFY(pdfText.contains(QStringLiteral("T2: Aberto Xadrelo, 2ª etapa")));
        QVERIFY(pdfText.contains(QStringLiteral("Árbitros T2: Árbitro Principal")));
        QVERIFY(pdfText.contains(QStringLiteral("Barbosa, Úrsula Brandão")));
    }

    // The event window's keys: Ctrl+F and a name, F4 sorts the current
    // column and again the other way, Ctrl+W closes.
    void keyboardAsInTheEventWindow()
    {
        window_->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the key clicks below
        // that go to it would have no target.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTableView *players = window_->playerTable();
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        // Capitals without the accent must still find "Úrsula", and her alone.
        QTest::keyClicks(window_->findChild<QLineEdit *>("NameFilter"), "URSULA");
        QCOMPARE(window_->viewModel().rowCount(), 1);
        // The focus widget is asked for again at each key, since a key may move the focus. After
        // both keys the filter is gone, all 40 rows are back and the table has the focus, which
        // the sorting below starts from.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), players);
        QCOMPARE(window_->viewModel().rowCount(), 40);

        // A column of the table model used on the view model too: this holds as long as the view
        // model reorders and hides rows only.
        const int change = window_->tableModel().columnOf({ReportColumn::FideChange, {}});
        // F4 sorts the current column, so a cell of the change column has to be current first.
        players->setCurrentIndex(window_->viewModel().index(0, change));
        QTest::keyClick(players, Qt::Key_F4);
        // The changes as numbers, the players without one last either way.
        const auto changes = [&] {
            QList<double> numbers;
            int lastNumber = -1;
            for (int row = 0; row < 40; ++row)
                if (const QString text = window_->viewModel().index(row, change).data().toString(); !text.isEmpty()) {
                    numbers << QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
                    lastNumber = row;
                }
            // The numbers fill the first rows without a gap exactly when the last one's row plus
            // one equals their count. With 35 numbers in rows 0 to 34 that is 35 = 35; an empty
            // cell among them pushes the last to row 35, and 36 differs from 35. The empty list
            // returned then fails the size checks below.
            return lastNumber + 1 == numbers.size() ? numbers : QList<double>(); // no number after an empty cell
        };
        const QList<double> up = changes();
        QVERIFY(up.size() > 30);
        QVERIFY(std::is_sorted(up.begin(), up.end()));
        QTest::keyClick(players, Qt::Key_F4);
        const QList<double> down = changes();
        // Read from back to front, a descending list is ascending. An empty list would pass here,
        // so the sizes are compared before front() is called.
        QVERIFY(std::is_sorted(down.rbegin(), down.rend()));
        QCOMPARE(down.size(), up.size());
        QCOMPARE(down.front(), up.back());

        // The window deletes itself on closing, which the QPointer notices by turning null.
        // window_ still holds the old address then, so it must be released, not reset: cleanup()
        // would otherwise delete the window a second time.
        const QPointer<PeriodWindow> closing(window_.get());
        QTest::keyClick(players, Qt::Key_W, Qt::ControlModifier);
        // Keeps the event loop running until the window is gone, as the deletion need not happen
        // within the key click.
        QTRY_VERIFY(closing == nullptr);
        (void)window_.release();
    }
    // With a FIDE list imported, the period is rated from the list in force
    // at its start, as xadrelo-calc --fide --period rates it: Aaberg's K is
    // the 10 December's list publishes (the rule alone gives 20 below 2400),
    // and an ID the list does not hold has no published rating. The header
    // says which list.
    void theListInForceAtTheStartRatesThePeriod()
    {
        QTemporaryDir data;
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        // Set before defaultPath() is asked, as the database's place follows from it. The
        // xadrelo-calc started below inherits the variable and so reads the same database.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        {
            // The block closes the database before the window and xadrelo-calc open it.
            xadrelo::lists::RatingDatabase database(xadrelo::lists::RatingDatabase::defaultPath());
            // Two lists, so that there is a choice to get wrong: the period starts on 2026/12/05
            // and must take December's, not November's.
            database.importList(LIST_FIXTURES "players_list.txt", xadrelo::lists::Month{2026, 11});
            database.importList(LIST_FIXTURES "standard_dec26frl.txt", std::nullopt);
        }
        // Writes an event of one game between the same two players and returns its path. The four
        // blanks after the "m" stand for an empty title and its separator, which keeps the later
        // columns in place.
        const auto event = [&](const char *name, const char *start, const char *file) {
            const auto line = [](int rank, const char *name, int rating, const char *id, const char *rounds) {
                char text[300];
                std::snprintf(text, sizeof text, "001 %4d m    %-33s %4d %3s %11s %10s %4s %4d%s\n", rank, name, rating,
                              "SWE", id, "1972", "1.0", rank, rounds);
                return std::string(text);
            };
            const QString path = dir_.filePath(QString::fromLatin1(file));
            xadrelo::io::replaceFile(path.toStdString(), std::string("012 ") + name + "\n042 " + start + "\n" +
                                                             line(1, "Aaberg, Anton", 2390, "1701991", "     2 w 1") +
                                                             line(2, "Outro, Jogador", 2000, "99999", "     1 b 0"));
            return path;
        };
        const QStringList paths = {event("Primeiro", "2026/12/05", "primeiro.trf"),
                                   event("Segundo", "2026/12/12", "segundo.trf")};
        std::vector<xadrelo::trf::Event> events;
        for (const QString &path : paths)
            events.push_back(xadrelo::trf::readTournamentReport(
                xadrelo::io::readWholeFile(path.toStdString(), xadrelo::trf::kMaxReportBytes)));
        // Built only now, with the lists imported. It is never shown, since the test reads only
        // its model and a label.
        window_ = std::make_unique<PeriodWindow>(std::move(events), paths);
        QCOMPARE(cell(0, {ReportColumn::Name, {}}), QStringLiteral("Aaberg, Anton"));
        QCOMPARE(cell(0, {ReportColumn::FideK, {}}), QStringLiteral("10"));
        QCOMPARE(cell(1, {ReportColumn::FideK, {}}), QString());
        QCOMPARE(window_->findChild<QLabel *>("ListInForce")->text(),
                 QStringLiteral("Ratings, K, título, federação e nascimento pela lista FIDE de dezembro de 2026, a "
                                "lista em vigor no início do "
                                "período."));
        QProcess calc;
        calc.start(QStringLiteral(XADRELO_CALC), QStringList({"--fide", "--period"}) + paths);
        QVERIFY(calc.waitForFinished());
        QCOMPARE(calc.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(calc.readAllStandardOutput()).split(QLatin1Char('\n'));
        QCOMPARE(lines[1].split(QLatin1Char('\t'))[3], QStringLiteral("10"));
        QCOMPARE(lines[1].split(QLatin1Char('\t'))[7], cell(0, {ReportColumn::FideNewRating, {}}));
        // The window goes while its data directory still exists and the variable still points
        // there.
        window_.reset();
        qputenv("XDG_DATA_HOME", before);
    }

    // The list's differences are marked as in the event window: the sign,
    // bold type and tint where a field differs, "Na lista" short with the
    // whole text in its tooltip and in the detail line.
    void differencesFromTheListAreMarkedAsInTheEventWindow()
    {
        openListedPeriod();
        // Taken after openListedPeriod(), which replaces the window and with it the model.
        const PeriodTableModel &model = window_->tableModel();
        QCOMPARE(model.columnOf({ReportColumn::InList, {}}), model.columnCount() - 1);
        const struct {
            const char *name;
            ReportColumn column;
            QString text, tooltip;
        } cells[] = {
            {"Anton", ReportColumn::Rating, "≠ 2393", "No arquivo: 2390; na lista em vigor: 2393"},
            {"Anton", ReportColumn::Name, "≠ Åberg, Anton",
             "No arquivo: Åberg, Anton; na lista em vigor: Aaberg, Anton"},
            {"Anton", ReportColumn::InList, "2393 · nome · IM", "rating 2393; nome Aaberg, Anton; título IM"},
            {"Ana", ReportColumn::InList, "fora da lista", "ID FIDE 99999 fora da lista"},
            {"Doshtagir", ReportColumn::Rating, "1840", ""},
            {"Rui", ReportColumn::InList, "", ""},
        };
        // The tooltip serves as the mark for the whole cell: where one is expected, bold type and
        // a background are too, and where it is empty neither may be there. Doshtagir's 1840 is
        // the same in file and list, and Rui has no ID to look up, so both stay plain.
        for (const auto &c : cells) {
            const int row = rowOf(QString::fromUtf8(c.name));
            QVERIFY(row >= 0);
            const QModelIndex index = model.index(row, model.columnOf({c.column, {}}));
            QCOMPARE(index.data().toString(), c.text);
            QCOMPARE(index.data(Qt::ToolTipRole).toString(), c.tooltip);
            QCOMPARE(index.data(Qt::FontRole).value<QFont>().bold(), !c.tooltip.isEmpty());
            QCOMPARE(index.data(Qt::BackgroundRole).isValid(), !c.tooltip.isEmpty());
        }
        // rowOf() gives a row of the table model, while the view needs the view model's, hence the
        // mapping.
        window_->playerTable()->setCurrentIndex(window_->viewModel().mapFromSource(model.index(rowOf("Anton"), 0)));
        const QString detail = window_->findChild<QLabel *>(QStringLiteral("PlayerDetail"))->text();
        QVERIFY2(detail.endsWith(QStringLiteral(" · na lista: rating 2393; nome Aaberg, Anton; título IM")),
                 qPrintable(detail));
    }

    // "Ratings do arquivo" and "Ritmo" rate the period again as
    // xadrelo-calc --fide --period rates the same files with --file-ratings
    // and --rapid.
    void theFileRatingsAndTheRitmoRateAsTheCommandLineDoes()
    {
        const QStringList paths = openListedPeriod();
        auto *fromFile = window_->findChild<QCheckBox *>(QStringLiteral("FileRatings"));
        auto *ritmo = window_->findChild<QComboBox *>(QStringLiteral("RatingType"));
        QVERIFY(fromFile->isEnabled() && ritmo->isEnabled());
        QCOMPARE(ritmo->currentText(), QStringLiteral("Padrão"));
        const PeriodTableModel &model = window_->tableModel();
        // Kept as text, sign included, to be compared once the choices have gone full circle.
        const QString listRating =
            model.index(rowOf("Anton"), model.columnOf({ReportColumn::Rating, {}})).data().toString();
        // The last entry is the window's starting state, which the check after the loop depends
        // on; a new choice belongs before it.
        const struct {
            bool fileRatings;
            xadrelo::event::RatingType type;
            QStringList options;
            QString words;
        } choices[] = {
            {true, xadrelo::event::RatingType::Standard, {"--file-ratings"}, "Ratings do arquivo"},
            {false, xadrelo::event::RatingType::Rapid, {"--rapid"}, "Ritmo rápido"},
            {false, xadrelo::event::RatingType::Standard, {}, "Ratings, K,"},
        };
        for (const auto &choice : choices) {
            fromFile->setChecked(choice.fileRatings);
            // Found by the stored type rather than by position or wording, so reordering or
            // renaming the entries does no harm here.
            ritmo->setCurrentIndex(ritmo->findData(static_cast<int>(choice.type)));
            QCoreApplication::processEvents(); // rated again from the event loop
            QProcess calc;
            // For the second choice the arguments are --fide --rapid --period and the two paths;
            // the options must come before --period's files.
            calc.start(QStringLiteral(XADRELO_CALC),
                       QStringList({"--fide"}) + choice.options + QStringList{"--period"} + paths);
            QVERIFY(calc.waitForFinished());
            QCOMPARE(calc.exitCode(), 0);
            QStringList lines = QString::fromUtf8(calc.readAllStandardOutput()).split(QLatin1Char('\n'));
            lines.removeAll(QString());
            QCOMPARE(lines.size(), model.rowCount() + 1);
            const std::pair<ReportColumn, int> shown[] = {
                {ReportColumn::FideK, 3}, {ReportColumn::FideNewRating, 7}, {ReportColumn::FideChange, 8}};
            // section() with the same first and last field returns just that field, as a copy, so
            // the replacement leaves the line as it was for the next column.
            for (int row = 0; row < model.rowCount(); ++row)
                for (const auto &[column, field] : shown)
                    QCOMPARE(cell(row, {column, {}}), lines[row + 1]
                                                          .section(QLatin1Char('\t'), field, field)
                                                          .replace(QLatin1Char('.'), QLatin1Char(',')));
            const QString head = window_->findChild<QLabel *>(QStringLiteral("ListInForce"))->text();
            QVERIFY2(head.contains(choice.words), qPrintable(head));
        }
        // Back where it started: the list's rating again.
        QCOMPARE(model.index(rowOf("Anton"), model.columnOf({ReportColumn::Rating, {}})).data().toString(), listRating);
    }
};

// Supplies main() for this class. The .moc file comes after it because the class is declared in
// this source file, not in a header.
XADRELO_QTEST_MAIN(PeriodWindowTest)
#include "period_window_test.moc"
