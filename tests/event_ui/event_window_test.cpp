// The event window and its table, driven through the real widgets on real
// tournament files.

#include "event_ui/event_norms.h"
#include "event_ui/event_reports.h"
#include "event_ui/event_sort_filter_model.h"
#include "event_ui/event_table_model.h"
#include "event_ui/event_window.h"
#include "io/files.h"
#include "lists/rating_database.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/qt_test_main.h"
#include "trf/tournament_report.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

using namespace xadrelo::ui;
using xadrelo::event::ReportColumn;

namespace {

xadrelo::trf::Event readFixture(const char *name)
{
    return xadrelo::trf::readTournamentReport(xadrelo::io::readWholeFile(std::string(FIXTURES) + name, 1 << 20));
}

// A player record with its fields in their columns; rounds are 10-column
// blocks from column 90.
std::string playerLine(int rank, const std::string &name, const std::string &rating, const std::string &rounds)
{
    const auto right = [](const std::string &text, std::size_t width) {
        return std::string(width - text.size(), ' ') + text;
    };
    std::size_t chars = 0;
    for (const char c : name)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const std::string r = right(std::to_string(rank), 4);
    return "001 " + r + " m    " + name + std::string(33 - chars, ' ') + " " + right(rating, 4) + " BRA " +
           right(std::to_string(rank), 11) + " 1990/01/01  0.0 " + r + rounds + "\n";
}

// A report column's place in the window: its place in kWindowColumns (the
// list's column, the last, is there only with a list).
int column(ReportColumn c)
{
    const auto &columns = xadrelo::event::kWindowColumns;
    return static_cast<int>(std::find(columns.begin(), columns.end(), c) - columns.begin());
}

} // namespace

class EventWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<EventWindow> window_;

    // The texts of one column as the view shows them, top to bottom.
    QStringList columnTexts(ReportColumn c) const
    {
        QStringList texts;
        const EventSortFilterModel &view = window_->viewModel();
        for (int row = 0; row < view.rowCount(); ++row)
            texts << view.index(row, column(c)).data().toString();
        return texts;
    }
    QString cell(int sourceRow, ReportColumn c, int role = Qt::DisplayRole) const
    {
        return window_->tableModel().index(sourceRow, column(c)).data(role).toString();
    }
    void open(xadrelo::trf::Event event)
    {
        window_ = std::make_unique<EventWindow>(std::move(event), QStringLiteral(FIXTURES "evento.trf"));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // A FIDE rating list database of its own: the one at the user's data
    // folder would change every K.
    QTemporaryDir data_;

    // A player record with its fields in their columns; blank fields as
    // empty texts.
    static std::string listedLine(int rank, const char *title, const char *name, int rating, const char *federation,
                                  const char *id, const char *birth, const char *rounds)
    {
        char text[300];
        std::snprintf(text, sizeof text, "001 %4d m%3s %-33s %4d %3s %11s %10s %4s %4d%s\n", rank, title, name, rating,
                      federation, id, birth, "1.0", rank, rounds);
        return text;
    }

    // An event of players on the list fixtures, starting on start.
    static xadrelo::trf::Event listedEvent(const std::string &start)
    {
        return xadrelo::trf::readTournamentReport(
            "012 Aberto de Teste\n042 " + start + "\n" +
            listedLine(1, " IM", "Aaberg, Anton", 2390, "SWE", "1701991", "1972", "     2 w 1") +
            listedLine(2, "", "Outro, Jogador", 2000, "SWE", "99999", "1972", "     1 b 0"));
    }

    // The lists of November and December 2026 from the fixtures, imported
    // where the program looks for them; cleanup() takes them away again, so
    // that the other tests run without a list.
    static void importLists()
    {
        xadrelo::lists::RatingDatabase database(xadrelo::lists::RatingDatabase::defaultPath());
        if (!database.months().empty())
            return;
        const std::string lists = PROJECT_DIR "/tests/fixtures/lists/";
        database.importList(lists + "players_list.txt", xadrelo::lists::Month{2026, 11});
        database.importList(lists + "standard_dec26frl.txt", std::nullopt);
    }

    void removeLists() { QDir(QDir(data_.path()).filePath(QStringLiteral("xadrelo"))).removeRecursively(); }

    // December 2026's list with Doshtagir (10207538) born in 2010 and no
    // standard K, so that his K is the rule's and reads his birth year; and
    // an event that differs from it: Aaberg's name and rating (his title
    // left blank), Doshtagir's federation and birth year left blank, an ID
    // the list does not know, and a player without an ID.
    static std::string importListAndDifferingEvent()
    {
        std::ifstream in(PROJECT_DIR "/tests/fixtures/lists/players_list.txt", std::ios::binary);
        std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t line = list.find("10207538");
        list.replace(list.find("1840  0   40", line), 12, "1840  0     ");
        list.replace(list.find("1974", line), 4, "2010");
        const QString path = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("lista.txt"));
        std::ofstream(path.toStdString(), std::ios::binary) << list;
        xadrelo::lists::RatingDatabase(xadrelo::lists::RatingDatabase::defaultPath())
            .importList(path.toStdString(), xadrelo::lists::Month{2026, 12});
        return "012 Aberto de Teste\n042 2026/12/05\n" +
               listedLine(1, "", "Åberg, Anton", 2390, "SWE", "1701991", "1972", "     2 w 1") +
               listedLine(2, "", "A E M, Doshtagir", 1840, "", "10207538", "", "     1 b 0") +
               listedLine(3, "", "Silva, Ana", 2000, "BRA", "99999", "1990", "     4 w =") +
               listedLine(4, "", "Souza, Rui", 1900, "BRA", "", "1991", "     3 b =");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
    }
    void cleanup()
    {
        window_.reset();
        removeLists();
    }

    void fideKComesFromTheListInForceAtTheStart_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("header");
        // The list publishes K 10 for Aaberg; the rule alone gives 20 below
        // 2400.
        QTest::newRow("December's list")
            << "2026/12/05"
            << "10"
            << "K 10: da lista em vigor"
            << "Ratings, K, título, federação e nascimento pela lista FIDE de dezembro de 2026, a lista em vigor no "
               "início do torneio.";
        QTest::newRow("November's, the latest before")
            << "2026/11/30"
            << "10"
            << "K 10: da lista em vigor"
            << "Ratings, K, título, federação e nascimento pela lista FIDE de novembro de 2026, a lista "
               "em vigor no início do torneio.";
        QTest::newRow("no list so early")
            << "2026/10/31"
            << "20"
            << "K 20: rating abaixo de 2400"
            << "Nenhuma lista FIDE importada de um mês até o início do torneio: o K "
               "da FIDE vem da regra. Importe uma com o botão Importar lista FIDE… (Ctrl+L).";
    }
    void fideKComesFromTheListInForceAtTheStart()
    {
        QFETCH(QString, start);
        QFETCH(QString, k);
        QFETCH(QString, tooltip);
        QFETCH(QString, header);
        importLists();
        open(listedEvent(start.toStdString()));
        QCOMPARE(cell(0, ReportColumn::FideK), k);
        QCOMPARE(cell(0, ReportColumn::FideK, Qt::ToolTipRole), tooltip);
        QCOMPARE(window_->findChild<QLabel *>("ListInForce")->text(), header);
        // An ID the list lacks is FIDE-unrated where a list is in force, the
        // rule's K without one.
        const bool listed = !header.startsWith(QStringLiteral("Nenhuma"));
        QCOMPARE(cell(1, ReportColumn::FideK, Qt::ToolTipRole),
                 listed ? QString() : QStringLiteral("K 20: rating abaixo de 2400"));
        // Typed and for everyone still win over the list, and the tooltip
        // says which.
        window_->findChild<QSpinBox *>("EveryoneK")->setValue(30);
        QCOMPARE(cell(0, ReportColumn::FideK, Qt::ToolTipRole), QStringLiteral("K 30: o K para todos"));
        QVERIFY(window_->tableModel().setData(window_->tableModel().index(0, column(ReportColumn::FideK)), 15));
        QCOMPARE(cell(0, ReportColumn::FideK), QStringLiteral("15"));
        QCOMPARE(cell(0, ReportColumn::FideK, Qt::ToolTipRole), QStringLiteral("K 15: digitado para o jogador (F2)"));
        QCOMPARE(cell(1, ReportColumn::FideK, Qt::ToolTipRole),
                 listed ? QString() : QStringLiteral("K 30: o K para todos"));
    }

    // Where the file and the list in force differ, the cell says so by a
    // sign and bold type besides its tint, and "Na lista" says what the
    // list has; a blank of the file shows the list's value, marked as such.
    void differencesFromTheListAreMarkedBeyondColour_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip"); // none: no mark either
        QTest::newRow("name differs") << 0 << column(ReportColumn::Name) << "≠ Åberg, Anton"
                                      << "No arquivo: Åberg, Anton; na lista em vigor: Aaberg, Anton";
        QTest::newRow("rating differs") << 0 << column(ReportColumn::Rating) << "≠ 2393"
                                        << "No arquivo: 2390; na lista em vigor: 2393";
        QTest::newRow("blank title filled") << 0 << column(ReportColumn::Title) << "← IM"
                                            << "Em branco no arquivo: da lista em vigor";
        QTest::newRow("same federation") << 0 << column(ReportColumn::Federation) << "SWE"
                                         << "";
        // "Na lista" short enough to be seen, whole in its tooltip.
        QTest::newRow("what the list has") << 0 << column(ReportColumn::InList) << "2393 · nome · IM"
                                           << "rating 2393; nome Aaberg, Anton; título IM";
        QTest::newRow("blank federation filled") << 1 << column(ReportColumn::Federation) << "← BAN"
                                                 << "Em branco no arquivo: da lista em vigor";
        QTest::newRow("blank birth year filled") << 1 << column(ReportColumn::InList) << "BAN · 2010"
                                                 << "federação BAN; ano de nascimento 2010";
        QTest::newRow("unknown ID") << 2 << column(ReportColumn::InList) << "fora da lista"
                                    << "ID FIDE 99999 fora da lista";
        QTest::newRow("no ID") << 3 << column(ReportColumn::InList) << ""
                               << "";
    }
    void differencesFromTheListAreMarkedBeyondColour()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        open(xadrelo::trf::readTournamentReport(importListAndDifferingEvent()));
        const ReportColumn c = window_->tableModel().columns()[static_cast<std::size_t>(column)];
        QCOMPARE(cell(row, c), text);
        QCOMPARE(cell(row, c, Qt::ToolTipRole), tooltip);
        const QModelIndex index = window_->tableModel().index(row, column);
        const bool marked = !tooltip.isEmpty();
        QCOMPARE(index.data(Qt::FontRole).value<QFont>().bold(), marked);
        QCOMPARE(index.data(Qt::BackgroundRole).isValid(), marked);
        // At the window's size on a laptop's screen (1366 × 768) "Na lista"
        // is read whole, not cut.
        if (c == ReportColumn::InList && marked) {
            window_->resize(1240, 720);
            QCoreApplication::processEvents();
            const QHeaderView *header = window_->playerTable()->horizontalHeader();
            const int width = QFontMetrics(index.data(Qt::FontRole).value<QFont>()).horizontalAdvance(text);
            QVERIFY(header->sectionSize(column) > width);
            QVERIFY(header->sectionViewportPosition(column) + width < window_->playerTable()->viewport()->width());
        }
    }

    // "Ratings do arquivo" and "Ritmo" rate the event again as xadrelo-calc
    // --file-ratings and --rapid/--blitz rate it, on the same file and list:
    // Aaberg has no rapid rating on the list, Doshtagir a rapid K of 20.
    void theFileRatingsAndTheRitmoRateAsTheCommandLineDoes_data()
    {
        QTest::addColumn<bool>("fileRatings");
        QTest::addColumn<int>("type"); // event::RatingType
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("words"); // in the head's words on the list
        using xadrelo::event::RatingType;
        QTest::newRow("the list's") << false << int(RatingType::Standard) << QStringList() << "Ratings, K,";
        QTest::newRow("the file's") << true << int(RatingType::Standard) << QStringList{"--file-ratings"}
                                    << "Ratings do arquivo";
        QTest::newRow("rapid") << false << int(RatingType::Rapid) << QStringList{"--rapid"} << "Ritmo rápido";
        QTest::newRow("blitz, the file's")
            << true << int(RatingType::Blitz) << QStringList{"--blitz", "--file-ratings"} << "Ritmo blitz";
    }
    void theFileRatingsAndTheRitmoRateAsTheCommandLineDoes()
    {
        QFETCH(bool, fileRatings);
        QFETCH(int, type);
        QFETCH(QStringList, options);
        QFETCH(QString, words);
        const std::string file = importListAndDifferingEvent();
        open(xadrelo::trf::readTournamentReport(file));
        auto *fromFile = window_->findChild<QCheckBox *>(QStringLiteral("FileRatings"));
        auto *ritmo = window_->findChild<QComboBox *>(QStringLiteral("RatingType"));
        QVERIFY(fromFile->isEnabled() && ritmo->isEnabled());
        QCOMPARE(ritmo->currentText(), QStringLiteral("Padrão")); // the file gives no time control
        const QString before = cell(1, ReportColumn::FideNewRating);
        window_->playerTable()->setCurrentIndex(window_->viewModel().index(2, 0));
        fromFile->setChecked(fileRatings);
        ritmo->setCurrentIndex(ritmo->findData(type));
        QCoreApplication::processEvents();      // rated again from the event loop
        QCOMPARE(window_->selectedPlayer(), 2); // the chosen player stays chosen

        QTemporaryDir dir;
        const QString trf = dir.filePath(QStringLiteral("diferente.trf"));
        std::ofstream(trf.toStdString(), std::ios::binary) << file;
        QProcess calc;
        calc.start(QStringLiteral(XADRELO_CALC), QStringList{"--fide", "--trf", trf} + options);
        QVERIFY(calc.waitForFinished());
        QCOMPARE(calc.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(calc.readAllStandardOutput()).split(QLatin1Char('\n'));
        const std::pair<ReportColumn, int> shown[] = {
            {ReportColumn::FideK, 3}, {ReportColumn::FideNewRating, 6}, {ReportColumn::FideChange, 7}};
        for (int row = 0; row < 4; ++row)
            for (const auto &[column, field] : shown)
                QCOMPARE(cell(row, column).section(QLatin1Char(' '), 0, 0).replace(QLatin1Char(','), QLatin1Char('.')),
                         lines.value(row + 1).section(QLatin1Char('\t'), field, field));
        // Doshtagir's figures move with every choice but the file's
        // standard ratings, where the list gave his own.
        QCOMPARE(cell(1, ReportColumn::FideNewRating) == before,
                 !options.contains(QStringLiteral("--rapid")) && !options.contains(QStringLiteral("--blitz")));
        const QString head = window_->findChild<QLabel *>(QStringLiteral("ListInForce"))->text();
        QVERIFY2(head.contains(words), qPrintable(head));
    }

    // Without a list there is nothing to choose between: both controls are
    // off, and say why.
    void theRatingChoiceNeedsAList()
    {
        open(listedEvent("2026/12/05"));
        for (QWidget *control :
             {static_cast<QWidget *>(window_->findChild<QCheckBox *>(QStringLiteral("FileRatings"))),
              static_cast<QWidget *>(window_->findChild<QComboBox *>(QStringLiteral("RatingType")))}) {
            QVERIFY(!control->isEnabled());
            QVERIFY(control->toolTip().startsWith(QStringLiteral("Sem lista FIDE em vigor")));
        }
    }

    // F2 edits the chosen player's K from any cell of his row.
    void f2EditsTheKFromAnyCell()
    {
        open(listedEvent("2026/12/05"));
        QTableView *table = window_->playerTable();
        table->setCurrentIndex(window_->viewModel().index(0, column(ReportColumn::Name)));
        QTest::keyClick(table, Qt::Key_F2);
        QCOMPARE(table->currentIndex().column(), column(ReportColumn::FideK));
        auto *editor = qobject_cast<QSpinBox *>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        editor->setValue(15);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(cell(0, ReportColumn::FideK), QStringLiteral("15")); // committed from the event loop
    }

    // A blank birth year the list fills makes Doshtagir a junior (2010,
    // 16 in 2026) where the list gives no K: the window's K is the command
    // line's on the same file and list, and both files carry the list's
    // column and the values it filled in.
    void filledBlanksCountAsTheWindowsAndTheCommandLinesAndGoToTheReports()
    {
        const std::string file = importListAndDifferingEvent();
        open(xadrelo::trf::readTournamentReport(file));
        QCOMPARE(cell(1, ReportColumn::FideK), QStringLiteral("40"));
        window_->playerTable()->setCurrentIndex(window_->viewModel().index(1, 0));
        QVERIFY(window_->findChild<QLabel *>("PlayerDetail")
                    ->text()
                    .endsWith(QStringLiteral(" · na lista: federação BAN; ano de nascimento 2010")));
        QCOMPARE(cell(1, ReportColumn::FideK, Qt::ToolTipRole),
                 QStringLiteral("K 40: júnior com rating abaixo de 2300"));
        QTemporaryDir dir;
        const QString trf = dir.filePath(QStringLiteral("diferente.trf"));
        std::ofstream(trf.toStdString(), std::ios::binary) << file;
        QProcess calc;
        calc.start(QStringLiteral(XADRELO_CALC), {QStringLiteral("--fide"), QStringLiteral("--trf"), trf});
        QVERIFY(calc.waitForFinished());
        const QStringList lines = QString::fromUtf8(calc.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (int row = 0; row < 4; ++row)
            QCOMPARE(cell(row, ReportColumn::FideK), lines.value(row + 1).section(QLatin1Char('\t'), 3, 3));

        const QStringList csv = QString::fromUtf8(csvReport(window_->tableModel())).split(QStringLiteral("\r\n"));
        const qsizetype titles = csv.indexOf(QRegularExpression(QStringLiteral("Nº,.*")));
        QVERIFY(titles > 0);
        QVERIFY2(csv[titles].endsWith(QStringLiteral(",Observação,Na lista")), qPrintable(csv[titles]));
        // Aaberg's title and rating, Doshtagir's federation and birth year:
        // the list's.
        QVERIFY2(csv[titles + 1].startsWith(QStringLiteral("1,\"Åberg, Anton\",1701991,IM,SWE,1972,2393,")),
                 qPrintable(csv[titles + 1]));
        QVERIFY(csv[titles + 1].endsWith(QStringLiteral(",\"rating 2393; nome Aaberg, Anton; título IM\"")));
        QVERIFY2(csv[titles + 2].startsWith(QStringLiteral("2,\"A E M, Doshtagir\",10207538,,BAN,2010,1840,")),
                 qPrintable(csv[titles + 2]));
        QVERIFY(csv[titles + 2].contains(QStringLiteral(",40,júnior com rating abaixo de 2300,")));
        QVERIFY(csv[titles + 2].endsWith(QStringLiteral(",federação BAN; ano de nascimento 2010")));
        // Without an ID the list says nothing of him: an empty last field.
        QVERIFY(csv[titles + 4].startsWith(QStringLiteral("4,\"Souza, Rui\",,,BRA,1991,")));
        QVERIFY(csv[titles + 4].endsWith(QLatin1Char(',')));
    }

    // "Só diferenças" (Alt+D) leaves the players the list differs on, and
    // the name filter narrows them further; without a list there is
    // nothing to differ from: no column, no filter.
    void onlyDifferencesCombinesWithTheNameFilter()
    {
        open(xadrelo::trf::readTournamentReport(importListAndDifferingEvent()));
        auto *only = window_->findChild<QCheckBox *>("OnlyDifferences");
        QVERIFY(only->isEnabled());
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(only->isChecked()); // a button's access key clicks it from a timer
        QCOMPARE(columnTexts(ReportColumn::Number), QStringList({"1", "2", "3"}));
        QTest::keyClicks(window_->findChild<QLineEdit *>("NameFilter"), "silva");
        QCOMPARE(columnTexts(ReportColumn::Number), QStringList({"3"}));
        only->setChecked(false);
        QCOMPARE(columnTexts(ReportColumn::Number), QStringList({"3"}));
        window_->findChild<QLineEdit *>("NameFilter")->clear();
        QCOMPARE(window_->viewModel().rowCount(), 4);

        window_.reset();
        removeLists();
        open(readFixture("round_robin.trf"));
        QVERIFY(!window_->findChild<QCheckBox *>("OnlyDifferences")->isEnabled());
        QCOMPARE(window_->tableModel().columnOf(ReportColumn::InList), -1);
    }

    void modelIsSoundAndShowsTheLibrarysFiguresInBrazilianPortuguese()
    {
        open(readFixture("round_robin.trf"));
        QAbstractItemModelTester tester(&window_->tableModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxy(&window_->viewModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Márcia: 1 of 3 points, ours 1952 (+2), FIDE 1948 (-1.60), Rp 1975.
        QCOMPARE(cell(1, ReportColumn::Name), QStringLiteral("Márcia Gonçalves"));
        QCOMPARE(cell(1, ReportColumn::Points), QStringLiteral("1"));
        QCOMPARE(cell(1, ReportColumn::NewRating), QStringLiteral("1952"));
        QCOMPARE(cell(1, ReportColumn::Change), QStringLiteral("+2"));
        QCOMPARE(cell(1, ReportColumn::FideK), QStringLiteral("20"));
        QCOMPARE(cell(1, ReportColumn::FideChange), QStringLiteral("-1,60"));
        QCOMPARE(cell(1, ReportColumn::FideNewRating), QStringLiteral("1948"));
        QCOMPARE(cell(1, ReportColumn::Performance), QStringLiteral("1975"));
        QCOMPARE(cell(2, ReportColumn::Points), QStringLiteral("1,5"));
        QCOMPARE(cell(4, ReportColumn::FideChange), QStringLiteral("+7,80"));
        // Zé, unrated: no new rating, no K, a first rating of 1912.
        QCOMPARE(cell(3, ReportColumn::Rating), QString());
        QCOMPARE(cell(3, ReportColumn::NewRating), QString());
        QCOMPARE(cell(3, ReportColumn::FideK), QString());
        QCOMPARE(cell(3, ReportColumn::FirstRating), QStringLiteral("1912"));
        QVERIFY(!(window_->tableModel().flags(window_->tableModel().index(3, column(ReportColumn::FideK))) &
                  Qt::ItemIsEditable));
        QCOMPARE(cell(0, ReportColumn::FirstRating, Qt::ToolTipRole), QStringLiteral("jogador com rating"));
        // The header: name, chief arbiter, place, federation, dates, rounds,
        // rating type, players, counted games.
        QCOMPARE(window_->findChild<QLabel *>("EventTitle")->text(), QStringLiteral("Torneio Aberto de Teste"));
        QCOMPARE(window_->findChild<QLabel *>("EventFacts")->text(),
                 QStringLiteral("árbitro principal Árbitro Principal\n"
                                "São Paulo · federação BRA · 01/12/2026 a 05/12/2026 · 5 rodadas · ritmo padrão · "
                                "6 jogadores · 13 partidas com rating contadas"));
    }

    void firstRatingReasonIsTheTooltip()
    {
        const std::string file = playerLine(1, "Ana", "2000", "     2 w =") + playerLine(2, "Rui", "", "     1 b =");
        open(xadrelo::trf::readTournamentReport(file));
        QCOMPARE(cell(1, ReportColumn::FirstRating), QString());
        QCOMPARE(cell(1, ReportColumn::FirstRating, Qt::ToolTipRole), QStringLiteral("menos de 5 partidas"));
        window_->playerTable()->setCurrentIndex(window_->viewModel().index(1, 0));
        QVERIFY(window_->findChild<QLabel *>("PlayerDetail")->text().contains(QStringLiteral("menos de 5 partidas")));
    }

    // Numbers as numbers, names by Portuguese collation, empty cells last
    // whichever way; ties in starting order.
    void sortsEveryColumnAsItsContentsDo()
    {
        std::string file;
        const char *names[] = {"Zé", "Álvaro", "bruno", "Élcio", "Eduardo", "Ana"};
        const char *ratings[] = {"950", "1000", "", "2100", "", "1500"};
        for (int i = 0; i < 6; ++i)
            file += playerLine(i + 1, names[i], ratings[i], "");
        open(xadrelo::trf::readTournamentReport(file));
        QTableView *table = window_->playerTable();

        table->sortByColumn(column(ReportColumn::Name), Qt::AscendingOrder);
        QCOMPARE(columnTexts(ReportColumn::Name), QStringList({"Álvaro", "Ana", "bruno", "Eduardo", "Élcio", "Zé"}));
        table->sortByColumn(column(ReportColumn::Rating), Qt::AscendingOrder);
        QCOMPARE(columnTexts(ReportColumn::Rating), QStringList({"950", "1000", "1500", "2100", "", ""}));
        QCOMPARE(columnTexts(ReportColumn::Name).mid(4), QStringList({"bruno", "Eduardo"}));
        table->sortByColumn(column(ReportColumn::Rating), Qt::DescendingOrder);
        QCOMPARE(columnTexts(ReportColumn::Rating), QStringList({"2100", "1500", "1000", "950", "", ""}));
        QCOMPARE(columnTexts(ReportColumn::Name).mid(4), QStringList({"bruno", "Eduardo"}));

        // A click on a header sorts by it.
        QHeaderView *header = table->horizontalHeader();
        const int x = header->sectionViewportPosition(column(ReportColumn::Number)) + 5;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), column(ReportColumn::Number));
        const QStringList numbers = columnTexts(ReportColumn::Number);
        QVERIFY(numbers == QStringList({"1", "2", "3", "4", "5", "6"}) ||
                numbers == QStringList({"6", "5", "4", "3", "2", "1"}));
    }

    void filterNarrowsToNamesWithoutRegardToCaseOrAccents()
    {
        open(readFixture("round_robin.trf"));
        QLineEdit *filter = window_->findChild<QLineEdit *>("NameFilter");
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), filter);
        QTest::keyClicks(filter, "joao");
        QCOMPARE(columnTexts(ReportColumn::Name), QStringList({"João Silva"}));
        filter->clear();
        QTest::keyClicks(filter, "ÇÃO");
        QCOMPARE(columnTexts(ReportColumn::Name), QStringList({"Ana Conceição"}));
        filter->clear();
        QCOMPARE(window_->viewModel().rowCount(), 6);
    }

    // The header's menu puts away the columns of one rule and brings them
    // back.
    void theColumnsOfOneRuleCanBeHidden()
    {
        open(readFixture("round_robin.trf"));
        const QList<QAction *> actions = window_->playerTable()->horizontalHeader()->actions();
        QCOMPARE(actions.size(), 2);
        actions[1]->toggle(); // FIDE's
        QVERIFY(window_->playerTable()->isColumnHidden(column(ReportColumn::FideK)));
        QVERIFY(window_->playerTable()->isColumnHidden(column(ReportColumn::FideNewRating)));
        QVERIFY(!window_->playerTable()->isColumnHidden(column(ReportColumn::NewRating)));
        actions[1]->toggle();
        QVERIFY(!window_->playerTable()->isColumnHidden(column(ReportColumn::FideK)));
        actions[0]->toggle(); // ours
        QVERIFY(window_->playerTable()->isColumnHidden(column(ReportColumn::Change)));
        QVERIFY(!window_->playerTable()->isColumnHidden(column(ReportColumn::FideChange)));
    }

    // The keyboard alone: Down or Enter from the filter into the players,
    // Esc empties the filter, Tab leaves a table rather than walking its
    // cells, F4 sorts by the current column and again the other way, and
    // every control says what it is.
    void everythingFromTheKeyboard()
    {
        open(readFixture("round_robin.trf"));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QLineEdit *filter = window_->findChild<QLineEdit *>("NameFilter");
        QTableView *players = window_->playerTable();
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(filter, "a");
        QTest::keyClick(filter, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), players);
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(filter, Qt::Key_Escape);
        QCOMPARE(filter->text(), QString());
        QCOMPARE(window_->viewModel().rowCount(), 6);
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), players);

        QTest::keyClick(players, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("OpenInCalculator"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("GameTable"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), players);

        players->setCurrentIndex(window_->viewModel().index(0, column(ReportColumn::Rating)));
        QTest::keyClick(players, Qt::Key_F4);
        QCOMPARE(columnTexts(ReportColumn::Rating), QStringList({"1800", "1950", "2100", "2250", "2400", ""}));
        QTest::keyClick(players, Qt::Key_F4);
        QCOMPARE(columnTexts(ReportColumn::Rating), QStringList({"2400", "2250", "2100", "1950", "1800", ""}));

        for (QWidget *control : window_->findChildren<QWidget *>())
            if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(window_.get()) &&
                qobject_cast<QAbstractButton *>(control) != nullptr)
                QVERIFY2(!control->accessibleName().isEmpty() || !control->property("text").toString().isEmpty(),
                         qPrintable(control->objectName()));
        for (QToolButton *clear : filter->findChildren<QToolButton *>())
            QVERIFY(!clear->accessibleName().isEmpty());

        // Ctrl+W closes the window, which deletes itself.
        const QPointer<EventWindow> closing(window_.get());
        QTest::keyClick(players, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(closing == nullptr);
        (void)window_.release();
    }

    // F2 on a K cell, a number typed, Enter: that player's FIDE figures at
    // once; the 700 rule still cuts; Delete gives the rule's K back.
    void editingKRecomputesThatPlayerAtOnce()
    {
        open(readFixture("round_robin.trf"));
        QTableView *table = window_->playerTable();
        // The norms' count fills its own column from a thread: let it land
        // first, so that the K's edit is the only change seen.
        QTRY_VERIFY(window_->norms().counted());
        QSignalSpy changed(&window_->tableModel(), &QAbstractItemModel::dataChanged);
        table->setCurrentIndex(window_->viewModel().index(1, column(ReportColumn::FideK)));
        QTest::keyClick(table, Qt::Key_F2);
        auto *editor = table->findChild<QSpinBox *>();
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->minimum(), 1);
        QCOMPARE(editor->maximum(), 700);
        editor->selectAll();
        QTest::keyClicks(editor, "40");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(cell(1, ReportColumn::FideK), QStringLiteral("40")); // the delegate commits from the event loop
        QCOMPARE(cell(1, ReportColumn::FideChange), QStringLiteral("-3,20"));
        QCOMPARE(cell(1, ReportColumn::FideNewRating), QStringLiteral("1947"));
        QCOMPARE(cell(0, ReportColumn::FideK), QStringLiteral("20")); // nobody else
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.front().at(0).toModelIndex().row(), 1);

        // Three games: 700 / 3 = 233, and the cell says it was cut.
        QVERIFY(window_->tableModel().setData(window_->tableModel().index(1, column(ReportColumn::FideK)), 700));
        QCOMPARE(cell(1, ReportColumn::FideK), QStringLiteral("233 (limitado)"));
        // The column grows to show it whole.
        QVERIFY(window_->playerTable()->columnWidth(column(ReportColumn::FideK)) >
                window_->playerTable()->fontMetrics().horizontalAdvance(QStringLiteral("233 (limitado)")));
        QVERIFY(cell(1, ReportColumn::FideK, Qt::ToolTipRole).contains(QStringLiteral("pedido: 700")));
        QCOMPARE(cell(1, ReportColumn::FideChange), QStringLiteral("-18,64"));
        for (const QVariant &bad : {QVariant(0), QVariant(701), QVariant(QStringLiteral("x"))})
            QVERIFY(!window_->tableModel().setData(window_->tableModel().index(1, column(ReportColumn::FideK)), bad));

        table->setCurrentIndex(window_->viewModel().index(1, column(ReportColumn::FideK)));
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(cell(1, ReportColumn::FideK), QStringLiteral("20"));
        QCOMPARE(cell(1, ReportColumn::FideChange), QStringLiteral("-1,60"));
        // Our method does not move with K.
        QCOMPARE(cell(1, ReportColumn::NewRating), QStringLiteral("1952"));
    }

    void kForEveryoneDoesWhatTheCommandLineOptionDoes()
    {
        open(readFixture("swiss40.trf"));
        auto *everyone = window_->findChild<QSpinBox *>("EveryoneK");
        everyone->setValue(40);
        const auto cli = [](const QStringList &arguments) {
            QProcess process;
            process.start(QStringLiteral(XADRELO_CALC), arguments);
            process.waitForFinished();
            return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        };
        const QStringList lines = cli({"--fide", "--k", "40", "--trf", FIXTURES "swiss40.trf"});
        // nº, name, rating, K, games, points, new rating, change: the window's
        // figures are the command line's, decimal comma aside.
        for (int row = 0; row < window_->tableModel().rowCount(); ++row) {
            const QStringList fields = lines[row + 1].split(QLatin1Char('\t'));
            QCOMPARE(cell(row, ReportColumn::FideK).section(QLatin1Char(' '), 0, 0), fields[3]);
            QCOMPARE(cell(row, ReportColumn::FideNewRating), fields[6]);
            QCOMPARE(cell(row, ReportColumn::FideChange),
                     QString(fields[7]).replace(QLatin1Char('.'), QLatin1Char(',')));
        }
        everyone->setValue(0);
        QCOMPARE(everyone->text(), QStringLiteral("pela regra"));
        const QStringList rule = cli({"--fide", "--trf", FIXTURES "swiss40.trf"});
        QCOMPARE(cell(0, ReportColumn::FideNewRating), rule[1].split(QLatin1Char('\t'))[6]);
    }

    void selectedPlayersGamesSayWhetherTheyCount()
    {
        open(readFixture("round_robin.trf"));
        // Luís (row 3): beat Zé (unrated), beat Ana, drew João, lost to
        // Márcia by forfeit, a full-point bye.
        window_->playerTable()->setCurrentIndex(window_->viewModel().index(2, 0));
        QAbstractItemModel *games = window_->findChild<QTableView *>("GameTable")->model();
        QCOMPARE(games->rowCount(), 5);
        const auto text = [&](int row, int col) { return games->index(row, col).data().toString(); };
        QCOMPARE(text(0, 4), QStringLiteral("1"));
        QCOMPARE(text(0, 5), QStringLiteral("não: adversário sem rating"));
        QCOMPARE(text(1, 2), QStringLiteral("5 Ana Conceição"));
        QCOMPARE(text(1, 3), QStringLiteral("1800"));
        QCOMPARE(text(1, 5), QStringLiteral("sim"));
        QCOMPARE(text(1, 6), QStringLiteral("+0,08")); // D 450 counts as 400: PD .92 for 2250
        QCOMPARE(text(3, 5), QStringLiteral("não: W.O."));
        QCOMPARE(text(4, 4), QStringLiteral("bye de 1 ponto"));
        QCOMPARE(text(4, 6), QString());
        const CalculatorGames sent = window_->calculatorGames();
        QCOMPARE(sent.playerRating, QStringLiteral("2250"));
        QCOMPARE(sent.games.size(), 2u);
        QCOMPARE(sent.games[0].name, QStringLiteral("Ana Conceição"));
        QCOMPARE(sent.games[0].result, QStringLiteral("1"));
        QCOMPARE(sent.games[1].rating, QStringLiteral("2100"));
        QCOMPARE(sent.games[1].result, QStringLiteral("1/2 - 1/2"));
        QSignalSpy spy(window_.get(), &EventWindow::openInCalculator);
        QTest::keyClick(window_->playerTable(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(spy.size(), 1);

        // Zé is unrated: the rating window could only refuse him, so
        // neither the button nor Ctrl+Enter takes him there, and the
        // button's tooltip says why.
        window_->playerTable()->setCurrentIndex(window_->viewModel().index(3, 0));
        auto *button = window_->findChild<QPushButton *>("OpenInCalculator");
        QVERIFY(!button->isEnabled());
        QVERIFY(button->toolTip().contains(QStringLiteral("sem rating")));
        QTest::keyClick(window_->playerTable(), Qt::Key_Return, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(spy.size(), 1);
        window_->playerTable()->setCurrentIndex(window_->viewModel().index(2, 0));
        QVERIFY(button->isEnabled());
    }

    void csvHoldsTheCommandLinesTextsQuotedAsRfc4180Says()
    {
        const std::string file = "012 Teste, segunda etapa\n042 2026/03/07\n052 2026/03/07\n102 Ana Árbitra\n" +
                                 playerLine(1, "Silva, João \"Joca\"", "2000", "     2 w 1") +
                                 playerLine(2, "Rui", "1900", "     1 b 0");
        open(xadrelo::trf::readTournamentReport(file));
        const QString csv = QString::fromUtf8(csvReport(window_->tableModel()));
        QStringList lines = csv.split(QStringLiteral("\r\n"));
        // The event first, a label and its value a line; the place the file
        // does not give is left out; a blank line before the table.
        QCOMPARE(lines.mid(0, 7),
                 QStringList({QStringLiteral("Torneio,\"Teste, segunda etapa\""), QStringLiteral("Datas,07/03/2026"),
                              QStringLiteral("Rodadas,1"), QStringLiteral("Ritmo,padrão"),
                              QStringLiteral("Árbitro principal,Ana Árbitra"),
                              QStringLiteral("Regras,\"Regulamento de Rating da FIDE em vigor desde 1º de março de "
                                             "2024, com a regra dos 400 pontos em vigor desde 1º de outubro de 2025; "
                                             "método do adversário médio\""),
                              QString()}));
        lines = lines.mid(7);
        QCOMPARE(lines.size(), 4); // the titles, two players, and the last line's end
        QCOMPARE(lines[0], QStringLiteral("Nº,Nome,ID FIDE,Título,Fed.,Nascimento,Rating,Pontos no torneio,Partidas,"
                                          "Pontos,Desempenho,Novo rating (adv. médio),Variação (adv. médio),K (FIDE),"
                                          "Origem do K,Partidas (FIDE),Pontos (FIDE),Ra,Pontos esperados (FIDE),"
                                          "Variação (FIDE),Novo rating (FIDE),Rating inicial,Observação"));
        // 2000 beat 1900: ours 2000 + 30 (1 - .64) = 2010.8 -> 2010; FIDE
        // 20 x .36 = +7.20, Ra 1900, PD .64. The file's own score (0.0), the
        // FIDE ID and the birth year as the file gives them; no observation
        // for a rated player, who needs no first rating.
        QCOMPARE(lines[1], QStringLiteral("1,\"Silva, João \"\"Joca\"\"\",1,,BRA,1990,2000,0,1,1,2700,2010,+10,20,"
                                          "rating abaixo de 2400,1,1,1900,0.64,+7.20,2007,,"));
        QCOMPARE(lines[3], QString());

        // For spreadsheets set up for Brazil: ';' between fields, a decimal
        // comma, and a byte order mark so that they take the file as UTF-8.
        const QByteArray brazil = csvReport(window_->tableModel(), ReportFormat::CsvBrazil);
        QVERIFY(brazil.startsWith("\xEF\xBB\xBF"));
        const QStringList brazilLines = QString::fromUtf8(brazil.mid(3)).split(QStringLiteral("\r\n")).mid(7);
        QCOMPARE(brazilLines[0], QString(lines[0]).replace(QLatin1Char(','), QLatin1Char(';')));
        QCOMPARE(brazilLines[1],
                 QStringLiteral("1;\"Silva, João \"\"Joca\"\"\";1;;BRA;1990;2000;0;1;1;2700;2010;+10;20;"
                                "rating abaixo de 2400;1;1;1900;0,64;+7,20;2007;;"));
    }

    void saveDialogOffersBothCsvFormsAndWritesTheOneChosen()
    {
        open(readFixture("round_robin.trf"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("relatório"));
        QStringList filters;
        const DialogAnswerer<QFileDialog> answerer([&](QFileDialog &dialog) {
            filters = dialog.nameFilters();
            dialog.selectNameFilter(filters.value(0));
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(path + QStringLiteral(".csv")));
        QCOMPARE(filters.mid(0, 2), QStringList({QStringLiteral("CSV (planilhas em português) (*.csv)"),
                                                 QStringLiteral("CSV (internacional) (*.csv)")}));
        QFile written(path + QStringLiteral(".csv"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), csvReport(window_->tableModel(), ReportFormat::CsvBrazil));
    }

    void reportsAreWrittenWholeOrNotAtAll()
    {
        open(readFixture("swiss40.trf"));
        QTemporaryDir dir;
        const QString csv = dir.filePath("relatorio.csv"), xlsx = dir.filePath("relatorio.xlsx"),
                      pdf = dir.filePath("relatorio.pdf");
        window_->exportTo(csv);
        window_->exportTo(xlsx);
        window_->exportTo(pdf);
        QFile x(xlsx);
        QVERIFY(x.open(QIODevice::ReadOnly));
        QCOMPARE(x.read(2), QByteArray("PK"));
        QFile p(pdf);
        QVERIFY(p.open(QIODevice::ReadOnly));
        QCOMPARE(p.read(5), QByteArray("%PDF-"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);

        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(pdfText.contains(QStringLiteral("Aberto Xadrelo de Teste")));
        QVERIFY(pdfText.contains(QStringLiteral("Barbosa, Úrsula Brandão")));
        QVERIFY(pdfText.contains(cell(0, ReportColumn::FideChange)));

        // A file that cannot be written: the error names it and the reason,
        // and the good file of that name stays as it was.
        const QByteArray before = [&] {
            QFile f(csv);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const QString missing = dir.filePath("nada/relatorio.csv");
        try {
            window_->exportTo(missing);
            QFAIL("no error");
        } catch (const xadrelo::io::FileError &e) {
            QCOMPARE(QString::fromStdString(e.message()),
                     missing + QStringLiteral(": arquivo ou diretório inexistente"));
        }
        QDir(dir.path()).mkdir(QStringLiteral("taken.pdf"));
        QVERIFY_THROWS_EXCEPTION(xadrelo::io::FileError, window_->exportTo(dir.filePath("taken.pdf")));
        QFile again(csv);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // Every fact of the head that the files carry, read back from each file
    // as a user's program reads it: the CSV as text, the spreadsheet's cells,
    // the PDF's text.
    void everyFileFactReachesEveryFormat()
    {
        importLists();
        open(xadrelo::trf::readTournamentReport(
            "012 Aberto de Teste\n022 Estocolmo\n032 SWE\n042 2026/11/10\n052 2026/12/11\n"
            "102 IA Mikel Larreategi Arana (22232540)\n112 FA Van der Berg, Jan 1234567\n112 NA Rui Lima\n"
            "122 90 min + 30 s\n" +
            listedLine(1, " IM", "Aaberg, Anton", 2390, "SWE", "1701991", "1972", "     2 w 1") +
            listedLine(2, "", "Outro, Jogador", 2000, "SWE", "99999", "1972", "     1 b 0")));
        std::vector<xadrelo::event::ReportFact> facts;
        for (const xadrelo::event::ReportFact &fact : window_->tableModel().reportHead().facts)
            if (fact.inFiles)
                facts.push_back(fact);
        const auto has = [&](const char *label) {
            return std::any_of(facts.begin(), facts.end(), [&](const auto &f) { return f.label == label; });
        };
        for (const char *label : {"Federação", "Controle de tempo", "Ritmo", "Árbitro principal", "Árbitros adjuntos",
                                  "Lista FIDE", "Ratings", "Regras"})
            QVERIFY2(has(label), label);

        QTemporaryDir dir;
        const QString xlsx = dir.filePath("relatorio.xlsx"), pdf = dir.filePath("relatorio.pdf");
        window_->exportTo(xlsx);
        window_->exportTo(pdf);
        const QStringList csv = QString::fromUtf8(csvReport(window_->tableModel())).split(QStringLiteral("\r\n"));
        QProcess cells;
        cells.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral(R"(import sys, zipfile, xml.etree.ElementTree as E
m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
z = zipfile.ZipFile(sys.argv[1])
shared = [''.join(t.text or '' for t in si.iter(m + 't')) for si in E.fromstring(z.read('xl/sharedStrings.xml'))]
for row in E.fromstring(z.read('xl/worksheets/sheet1.xml')).iter(m + 'row'):
    texts = [shared[int(c.find(m + 'v').text)] if c.get('t') == 's' else c.find(m + 'v').text for c in row.iter(m + 'c')]
    sys.stdout.buffer.write(('\t'.join(texts) + '\n').encode())
)"),
                     xlsx});
        QVERIFY(cells.waitForFinished());
        const QStringList rows = QString::fromUtf8(cells.readAllStandardOutput()).split(QLatin1Char('\n'));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (std::size_t i = 0; i < facts.size(); ++i) {
            const QString label = QString::fromStdString(facts[i].label);
            const QString value = QString::fromStdString(facts[i].value);
            const QString quoted =
                value.contains(QLatin1Char(',')) ? QLatin1Char('"') + value + QLatin1Char('"') : value;
            QCOMPARE(csv.value(static_cast<qsizetype>(i)), label + QLatin1Char(',') + quoted);
            QCOMPARE(rows.value(static_cast<qsizetype>(i)), label + QLatin1Char('\t') + value);
            QVERIFY2(page.contains(value), qPrintable(label + QStringLiteral(": ") + value));
        }
    }

    // With a list in force, the event's file is written again with its
    // values: a save dialog beside the file, then the corrections listed.
    void correctedTrfIsSavedAndItsCorrectionsListed()
    {
        open(readFixture("round_robin.trf")); // no list: nothing to correct from
        auto *button = window_->findChild<QPushButton *>("CorrectedTrfButton");
        QVERIFY(!button->isEnabled());
        QVERIFY(button->toolTip().contains(QStringLiteral("Sem lista FIDE")));

        QTemporaryDir dir;
        const std::string file = importListAndDifferingEvent();
        const QString source = dir.filePath(QStringLiteral("aberto.trf"));
        std::ofstream(source.toStdString(), std::ios::binary) << file;
        window_ = std::make_unique<EventWindow>(xadrelo::trf::readTournamentReport(file), source);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        button = window_->findChild<QPushButton *>("CorrectedTrfButton");
        QVERIFY(button->isEnabled());
        QString offered, listed;
        const DialogAnswerer<QDialog> answerer([&](QDialog &dialog) {
            if (auto *save = qobject_cast<QFileDialog *>(&dialog)) {
                auto *name = save->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                offered = name->text();
                QTest::keyClick(name, Qt::Key_Return);
            } else if (dialog.objectName() == QStringLiteral("CorrectionsDialog")) {
                listed = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Corrections"))->toPlainText();
                dialog.reject();
            }
        });
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(!listed.isEmpty());
        QCOMPARE(offered, QStringLiteral("aberto-corrigido.trf"));
        QCOMPARE(listed, QStringLiteral("001 nº 1: rating 2390 → 2393\n"
                                        "001 nº 1: nome Åberg, Anton → Aaberg, Anton\n"
                                        "001 nº 1: título em branco → IM\n"
                                        "001 nº 2: federação em branco → BAN\n"
                                        "001 nº 2: ano de nascimento em branco → 2010"));
        QFile written(dir.filePath(QStringLiteral("aberto-corrigido.trf")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const xadrelo::trf::Event corrected = xadrelo::trf::readTournamentReport(written.readAll().toStdString());
        QCOMPARE(QString::fromStdString(corrected.players[0].name), QStringLiteral("Aaberg, Anton"));
        QCOMPARE(corrected.players[0].rating, 2393);
        QCOMPARE(QString::fromStdString(corrected.players[0].title), QStringLiteral("IM"));
        QCOMPARE(QString::fromStdString(corrected.players[1].federation), QStringLiteral("BAN"));
        QCOMPARE(QString::fromStdString(corrected.players[1].birthDate), QStringLiteral("2010"));
    }

    // Read back as a spreadsheet program reads it: the figures are numbers,
    // the titles bold in a frozen first row, every column given a width.
    void xlsxHoldsNumbersUnderAFrozenBoldHeader()
    {
        open(readFixture("round_robin.trf"));
        QTemporaryDir dir;
        const QString xlsx = dir.filePath("relatorio.xlsx");
        window_->exportTo(xlsx);
        const auto part = [&](const char *name) {
            QProcess unzip;
            unzip.start(
                QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral(
                     "import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())"),
                 xlsx, QString::fromLatin1(name)});
            unzip.waitForFinished();
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        const QString sheet = part("xl/worksheets/sheet1.xml");
        // Eight lines of the event and a blank one above the titles.
        QVERIFY2(sheet.contains(QStringLiteral("ySplit=\"10\"")) && sheet.contains(QStringLiteral("state=\"frozen\"")),
                 qPrintable(sheet.left(400)));
        QCOMPARE(sheet.count(QStringLiteral("<col ")), 23);
        // Márcia's row (12): rating 1950, 1 point, 3 in the tournament, PD
        // summed 1.08, FIDE's -1.60, all numbers; her FIDE ID a text.
        QVERIFY(sheet.contains(QStringLiteral("<c r=\"G12\"><v>1950</v></c>")));
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"J12\" s=\"\\d+\"><v>1</v></c>"))));
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"H12\" s=\"\\d+\"><v>3</v></c>"))));
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"S12\" s=\"\\d+\"><v>1.08</v></c>"))));
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"T12\" s=\"\\d+\"><v>-1.6</v></c>"))));
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C12\" t=\"s\">"))));
        QVERIFY(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B12\" t=\"s\">")))); // the name, a text
        QVERIFY(part("xl/styles.xml").contains(QStringLiteral("<b/>")));
    }

    // A4 pages, each with the column titles and its number; every font
    // embedded.
    void pdfRepeatsTheTitlesAndNumbersThePages()
    {
        std::string file = "012 Grande Aberto\n";
        for (int i = 1; i <= 150; ++i)
            file += playerLine(i, "Jogador " + std::to_string(i), std::to_string(1500 + i), "");
        // The longest name a record holds, and an unrated player's reason.
        const QString longName = QStringLiteral("Maria Aparecida dos Santos Olivei");
        file += playerLine(151, longName.toStdString(), "", "");
        open(xadrelo::trf::readTournamentReport(file));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("grande.pdf");
        window_->exportTo(pdf);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
        pages.removeLast(); // after the last page's form feed
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        for (qsizetype i = 0; i < pages.size(); ++i) {
            QVERIFY2(pages[i].contains(QStringLiteral("Desempenho")), qPrintable(QString::number(i)));
            QVERIFY2(pages[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size())),
                     qPrintable(pages[i].right(80)));
        }
        const QString all = pages.join(QString());
        QVERIFY(all.contains(QStringLiteral("Jogador 150")));
        // Every text whole: no cell is cut short.
        QVERIFY(all.contains(longName));
        QVERIFY2(all.contains(QStringLiteral("menos de 5 partidas")), qPrintable(all.right(600)));
        QVERIFY(!all.contains(QChar(0x2026)));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("(A4)")));
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {pdf});
        QVERIFY(fonts.waitForFinished());
        const QStringList lines =
            QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 2); // two lines of titles, then a font a line
        for (const QString &line : lines.mid(2))
            QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line));
    }

    void exportOpensASaveDialogWithTheNameFieldFocused()
    {
        open(readFixture("round_robin.trf"));
        QString focused, name, selected;
        bool saving = false;
        const DialogAnswerer<QFileDialog> answerer([&](QFileDialog &dialog) {
            saving = dialog.acceptMode() == QFileDialog::AcceptSave;
            // The keyboard comes to the dialog once the platform has made it
            // the active window.
            const bool keyboardInDialog = QTest::qWaitFor([&dialog] {
                return QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == &dialog;
            });
            focused = keyboardInDialog ? QApplication::focusWidget()->objectName() : QStringLiteral("(not the dialog)");
            if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
                name = edit->text();
                selected = edit->selectedText();
            }
            dialog.reject();
        });
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(answerer.answered, 1);
        QVERIFY(saving);
        QCOMPARE(focused, QStringLiteral("fileNameEdit"));
        QCOMPARE(name, QStringLiteral("evento.csv"));
        QCOMPARE(selected, name); // typing replaces it
    }
};

XADRELO_QTEST_MAIN(EventWindowTest)
#include "event_window_test.moc"
