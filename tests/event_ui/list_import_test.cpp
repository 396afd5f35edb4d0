// Importing a FIDE list from the windows (Ctrl+L), through the real dialogs,
// into a real database in a temporary XDG_DATA_HOME, from the list fixtures.

#include "event_ui/event_module.h"
#include "event_ui/event_table_model.h"
#include "event_ui/event_window.h"
#include "event_ui/list_import.h"
#include "lists/rating_database.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/process.h"
#include "tests/support/qt_test_main.h"
#include "trf/tournament_report.h"
#include "window/UnitRating.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

using namespace xadrelo::ui;
using xadrelo::event::ReportColumn;

namespace {

using xadrelo::lists::Month;
using xadrelo::lists::RatingDatabase;

// Opened in binary so that the lists' "\r\n" and byte counts come through unchanged: tests below
// cut and splice these bytes by offset. The name is joined straight onto FIXTURES, and a file that
// cannot be opened gives an empty string.
std::string fixtureBytes(const char *name)
{
    std::ifstream in(std::string(FIXTURES) + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Two players, Aaberg on the fixtures' lists (which publish his K as 10),
// the other on none.
xadrelo::trf::Event listedEvent()
{
    // Builds one player record by column position. The widths are minimums, so a value longer than
    // its field would push the later ones right; those used here fit. An empty title still takes
    // its three columns, and the rounds text goes on straight after the rank.
    const auto line = [](int rank, const char *title, const char *name, int rating, const char *id,
                         const char *rounds) {
        char text[300];
        std::snprintf(text, sizeof text, "001 %4d m%3s %-33s %4d %3s %11s %10s %4s %4d%s\n", rank, title, name, rating,
                      "SWE", id, "1972", "1.0", rank, rounds);
        return std::string(text);
    };
    // The event starts on 5 December 2026, so a list for December 2026 is in force for it, and one
    // for November serves when December's is absent. Aaberg comes first, which makes him row 0 of
    // the table.
    return xadrelo::trf::readTournamentReport("012 Aberto de Teste\n042 2026/12/05\n" +
                                              line(1, " IM", "Aaberg, Anton", 2390, "1701991", "     2 w 1") +
                                              line(2, "", "Outro, Jogador", 2000, "99999", "     1 b 0"));
}

// The header is compared whole with this text and the next, so a change of wording in the window
// has to be made here too.
const QString kNoList = QStringLiteral("Nenhuma lista FIDE importada de um mês até o início do torneio: o K da FIDE "
                                       "vem da regra. Importe uma com o botão Importar lista FIDE… (Ctrl+L).");
const QString kDecemberList = QStringLiteral("Ratings, K, título, federação e nascimento pela lista FIDE de dezembro "
                                             "de 2026, a lista em vigor no início do torneio.");

// Everything the database answers that an import could change.
QString answers()
{
    // Opens the database afresh, so the text shows what is stored and not what a window has
    // cached. It starts with the months held, then gives one entry per ID and month: "|1701991
    // Aaberg, Anton 2393" for a player found, "-" for none, 0 for one without a standard rating.
    // ID 100005 is among those made up for the cancelled import, so a partly kept list would show.
    const RatingDatabase db(RatingDatabase::defaultPath());
    QString out;
    for (const Month m : db.months())
        out += QString::fromStdString(xadrelo::lists::monthText(m)) + QLatin1Char(' ');
    for (const Month m : {Month{2026, 11}, Month{2026, 12}})
        for (const std::int64_t id : {1701991, 5031605, 10207538, 100005}) {
            const std::optional<xadrelo::lists::ListedPlayer> p = db.find(id, m);
            out += QStringLiteral("|%1 ").arg(id) + (p ? QString::fromStdString(p->name) + QLatin1Char(' ') +
                                                             QString::number(p->standard ? p->standard->rating : 0)
                                                       : QStringLiteral("-"));
        }
    return out;
}

} // namespace

// Qt Test runs init, one test slot and cleanup in turn, so a test starts with a new window and an
// empty data directory. ListImports::instance() and the linked module outlive the tests, so an
// import must have ended before its test does.
class ListImportTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> data_;
    // A QPointer turns null when the window is destroyed, so the delete in cleanup is harmless if
    // init failed before making one.
    QPointer<EventWindow> window_;

    // The name matters as much as the bytes: the import reads the list's month from it where it
    // can. The temporary stream closes at the end of its statement, so the file is complete before
    // its path is handed out.
    QString dataFile(const QString &name, const std::string &bytes) const
    {
        const QString path = data_->filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    QLabel *header() const { return window_->findChild<QLabel *>(QStringLiteral("ListInForce")); }
    QString aabergK() const
    {
        // The column is looked up at each call because importing a list adds a column to the
        // table.
        const EventTableModel &model = window_->tableModel();
        return model.index(0, model.columnOf(ReportColumn::FideK)).data().toString();
    }
    // Imports path from the event window, as its dialogs would, and waits
    // until the import has said how it ended.
    void import(const QString &path, std::optional<Month> month = std::nullopt)
    {
        // finished has to arrive from the event loop, since wait counts just the signals that come
        // while it waits. It also fires when the import stops to ask for a month or about a
        // replacement, so it does not mean that a list was stored. A failed check here returns
        // from this helper alone, not from the test.
        QSignalSpy finished(&ListImports::instance(), &ListImports::finished);
        ListImports::instance().import(path, window_, month);
        QVERIFY(finished.wait(60000));
    }
    // The box the import ended with (closed), or an empty text.
    QPair<QMessageBox::Icon, QString> takeBox(QWidget *over)
    {
        // A box that is missing or hidden gives NoIcon and an empty text, which is how tests
        // assert that nothing was said.
        auto *box = over->findChild<QMessageBox *>(QStringLiteral("ListImportMessage"));
        if (box == nullptr || !box->isVisible())
            return {QMessageBox::NoIcon, QString()};
        // Copied before accept, as the box may be destroyed by the next two lines.
        const QPair<QMessageBox::Icon, QString> said{box->icon(), box->text()};
        box->accept();
        // Deferred deletions are not run by merely carrying on in the test, so they are delivered
        // here. Otherwise a later findChild by the same name could return this closed box.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return said;
    }

private slots:
    void init()
    {
        data_ = std::make_unique<QTemporaryDir>();
        QVERIFY(data_->isValid());
        // Must come before the window is made and before a database is opened: the default path
        // lies under this directory. The xadrelo-calc process has to see the same value to meet
        // the same database.
        qputenv("XDG_DATA_HOME", data_->path().toLocal8Bit());
        window_ = new EventWindow(listedEvent(), QStringLiteral("evento.trf"));
        window_->show();
        window_->activateWindow();
        // The Ctrl+L shortcut is matched against the active window, so key presses sent earlier
        // could be lost.
        QVERIFY(QTest::qWaitForWindowActive(window_));
    }
    void cleanup()
    {
        // An import still running would go on into the next test, with its window and directory
        // gone.
        QVERIFY(!ListImports::instance().running());
        // The window goes before the directory that holds the database it reads.
        delete window_;
        data_.reset();
    }

    // Ctrl+L, the file chosen in the dialog: the open window is rated from
    // the list, its header names it, and the rating window's completion
    // finds its players.
    void an_imported_list_rates_the_open_event_and_its_header_names_it()
    {
        QCOMPARE(header()->text(), kNoList);
        // The rule gives Aaberg 20 and the list gives 10, so his K tells which of the two the
        // table is using.
        QCOMPARE(aabergK(), QStringLiteral("20"));
        QVERIFY(linkedEventModule().lookUpPlayers(QStringLiteral("Aaberg"), 10).players.empty());
        const EventTableModel &model = window_->tableModel();
        auto *onlyDifferences = window_->findChild<QCheckBox *>(QStringLiteral("OnlyDifferences"));
        QCOMPARE(model.columnOf(ReportColumn::InList), -1); // no list, nothing to differ from
        QVERIFY(!onlyDifferences->isEnabled());

        QSignalSpy finished(&ListImports::instance(), &ListImports::finished);
        QTest::keyClick(window_, Qt::Key_L, Qt::ControlModifier);
        QFileDialog *dialog = nullptr;
        // The dialog opens without blocking the test, so it is looked up again at each try until
        // it is visible.
        QTRY_VERIFY((dialog = window_->findChild<QFileDialog *>(QStringLiteral("ListFileDialog"))) != nullptr &&
                    dialog->isVisible());
        for (const QString &kind : {QStringLiteral("*.zip"), QStringLiteral("*.txt"), QStringLiteral("*.xml")})
            QVERIFY2(dialog->nameFilters().front().contains(kind), qPrintable(dialog->nameFilters().front()));
        // "fileNameEdit" is the name Qt's own file dialog gives its line edit; a native dialog
        // would have no such child.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, QStringLiteral(FIXTURES "standard_dec26frl.txt"));
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(finished.wait(60000));

        // No month is asked on the way: "dec26" in the file's name already says December 2026.
        QCOMPARE(takeBox(window_), qMakePair(QMessageBox::Information,
                                             QStringLiteral("Lista FIDE de dezembro de 2026 importada: 5 jogadores.")));
        QCOMPARE(header()->text(), kDecemberList);
        QCOMPARE(aabergK(), QStringLiteral("10"));
        // The list's differences come with it: the column, and the filter.
        QCOMPARE(model.columnOf(ReportColumn::InList), model.columnCount() - 1);
        // Row 1 is Outro, whose ID 99999 the list does not hold.
        QCOMPARE(model.index(1, model.columnOf(ReportColumn::InList)).data().toString(),
                 QStringLiteral("fora da lista"));
        QVERIFY(onlyDifferences->isEnabled());
        const PlayerLookupAnswer found = linkedEventModule().lookUpPlayers(QStringLiteral("Aaberg"), 10);
        QCOMPARE(found.players.size(), std::size_t(1));
        QCOMPARE(found.players.front().fideId, std::int64_t(1701991));
    }

    // The rating window has no control for it: Ctrl+L asks the module, which
    // asks for the file over the rating window.
    void the_rating_windows_ctrl_l_asks_for_a_list()
    {
        TFormRating form;
        // The form just emits importListAsked, so the test makes the connection to the module
        // itself. The form is also the context object, which ends the connection with it.
        connect(&form, &TFormRating::importListAsked, &form, [&form] { linkedEventModule().importFideList(&form); });
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = form.findChild<QFileDialog *>(QStringLiteral("ListFileDialog"))) != nullptr &&
                    dialog->isVisible());
        dialog->reject();
        // Destroys the rejected dialog while its parent form, a local, still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Neither opening the event window in init nor asking for a file may create the database.
        QVERIFY(!QFile::exists(QString::fromStdString(RatingDatabase::defaultPath())));
    }

    // Cancelar midway through a large list: the database answers exactly as
    // before, no box comes up, and the window keeps its list.
    void a_cancelled_import_leaves_the_database_as_it_was()
    {
        // This goes straight to the database, past ListImports, so the window hears nothing of it.
        // The signal emitted by hand on the next line makes it read the November list before its
        // header is noted.
        RatingDatabase(RatingDatabase::defaultPath()).importList(FIXTURES "players_list.txt", Month{2026, 11});
        emit ListImports::instance().imported();
        const QString before = answers();
        const QString headerBefore = header()->text();
        // Makes sure the text compared later holds real content; two empty answers would match as
        // well.
        QVERIFY(before.startsWith(QStringLiteral("2026-11 |1701991 Aaberg, Anton 2393")));

        // Aaberg's line again and again under new IDs, then Aaberg himself.
        const std::string list = fixtureBytes("players_list_foa.txt");
        // The 2 is the length of "\r\n", so both the header and the player's line keep their line
        // ends.
        const std::size_t headerEnd = list.find("\r\n") + 2;
        std::string line = list.substr(list.find("1701991"));
        line = line.substr(0, line.find("\r\n") + 2);
        std::string big = list.substr(0, headerEnd);
        char id[16];
        for (int i = 0; i < 200000; ++i) {
            // The ID is padded to 15 characters and put in place of the line's first 15, so the
            // later columns stay where they were. With i = 5 the ID is 100005, one that answers()
            // asks for. The buffer holds the 15 and the terminator.
            std::snprintf(id, sizeof id, "%-15d", 100000 + i);
            big += id + line.substr(15);
        }
        big += line;
        const QString path = dataFile(QStringLiteral("players_list_foa.txt"), big);

        QSignalSpy finished(&ListImports::instance(), &ListImports::finished);
        // The month is passed in because this file name gives none, and the month dialog would
        // otherwise come first.
        ListImports::instance().import(path, window_, Month{2026, 12});
        QProgressDialog *progress = nullptr;
        // Waits for the label to count players read, so that Cancelar falls in the middle of the
        // reading and not before it. The list has to be long enough for the import to be still
        // running then.
        QTRY_VERIFY_WITH_TIMEOUT(
            (progress = window_->findChild<QProgressDialog *>(QStringLiteral("ListImportProgress"))) != nullptr &&
                progress->isVisible() && progress->labelText().contains(QStringLiteral(" jogadores lidos · ")),
            20000);
        QVERIFY2(progress->labelText().startsWith(QStringLiteral("Importando players_list_foa.txt…\n")),
                 qPrintable(progress->labelText()));
        // Had the import ended already, the click would cancel nothing and the test would prove
        // nothing.
        QVERIFY(finished.isEmpty());
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QCOMPARE(cancel->text(), QStringLiteral("Cancelar"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(finished.wait(60000));

        // A cancelled import ends with finished like the others, but without a box.
        QCOMPARE(takeBox(window_).second, QString());
        QCOMPARE(answers(), before);
        QCOMPARE(header()->text(), headerBefore);
    }

    // A refused list: one box with the line xadrelo-calc --import-list
    // writes after its name, and nothing imported.
    void a_refused_list_says_what_xadrelo_calc_says_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("damagedDatabase");
        const QByteArray list = QByteArray::fromStdString(fixtureBytes("standard_dec26frl.txt"));
        // Dropping the last 30 bytes leaves the list ending partway.
        QTest::newRow("cut") << list.left(list.size() - 30) << false;
        QTest::newRow("not a list") << QByteArray("olá\n") << false;
        // The bytes begin with the zip signature although the file is named .txt, so this row
        // tests content against name.
        QTest::newRow("a zip cut short") << QByteArray("PK\x03\x04 cortado") << false;
        // Empty bytes stand for a file that is never written; see how path is chosen in the test.
        QTest::newRow("no such file") << QByteArray() << false;
        QTest::newRow("damaged database") << list << true;
    }
    void a_refused_list_says_what_xadrelo_calc_says()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, damagedDatabase);
        // Both names contain dec26, so the month is known and the refusal is not preceded by the
        // month dialog.
        const QString path = bytes.isEmpty() ? data_->filePath(QStringLiteral("nenhum_dec26frl.txt"))
                                             : dataFile(QStringLiteral("standard_dec26frl.txt"), bytes.toStdString());
        const QString database = QString::fromStdString(RatingDatabase::defaultPath());
        // The directory does not exist yet in a new data home. The file closes at the end of this
        // block, so its bytes are on disk before xadrelo-calc starts.
        if (damagedDatabase) {
            QVERIFY(QDir().mkpath(QFileInfo(database).path()));
            QFile file(database);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'x'));
        }
        // The expected text comes from the program itself, run on the same file and database, so
        // the two cannot drift apart unnoticed.
        const xadrelo::testing::ProcessResult calc =
            xadrelo::testing::runProcess(XADRELO_CALC, {"--import-list", path.toStdString()});
        QCOMPARE(calc.exitCode, 1);
        const std::string prefix = "xadrelo-calc: ";
        QVERIFY2(calc.err.starts_with(prefix) && calc.err.ends_with("\n"), calc.err.c_str());
        // Drops the 14 characters of "xadrelo-calc: " in front and the newline at the end.
        const QString expected =
            QString::fromStdString(calc.err.substr(prefix.size(), calc.err.size() - prefix.size() - 1));

        import(path);
        QCOMPARE(takeBox(window_), qMakePair(QMessageBox::Warning, expected));
        QCOMPARE(header()->text(), kNoList);
        // The damaged file cannot be asked for its months. For the other rows this covers both
        // attempts, the program's and the window's.
        if (!damagedDatabase)
            QVERIFY(RatingDatabase(database.toStdString()).months().empty());
    }

    // A file that does not say its month: the month is asked, this month
    // first only when nothing suggests another, and then the dialog says
    // so; Cancelar imports nothing, a month given imports it as that
    // month's.
    void a_list_without_its_month_asks_for_it()
    {
        const QString path = dataFile(QStringLiteral("players_list_foa.txt"), fixtureBytes("players_list_foa.txt"));
        // The refusal comes first, so the second pass still finds no list held and sees the same
        // suggestion and texts.
        for (const bool given : {false, true}) {
            import(path);
            // No retry is needed: import returned on finished, and the dialog is already open by
            // then.
            auto *dialog = window_->findChild<QDialog *>(QStringLiteral("ListMonthDialog"));
            QVERIFY(dialog != nullptr && dialog->isVisible());
            QVERIFY(takeBox(window_).second.isEmpty());
            auto *month = dialog->findChild<QDateEdit *>(QStringLiteral("ListMonth"));
            const QDate today = QDate::currentDate();
            QCOMPARE(month->date(), QDate(today.year(), today.month(), 1));
            QVERIFY(dialog->findChild<QLabel *>()->text().contains(
                QStringLiteral("Nem o nome do arquivo nem as listas importadas sugerem um mês")));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("HeldMonths"))->text(),
                     QStringLiteral("Nenhuma lista importada ainda."));
            if (!given) {
                dialog->reject();
                // Without this the second pass could find the rejected dialog in place of its own.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QVERIFY(RatingDatabase(RatingDatabase::defaultPath()).months().empty());
                continue;
            }
            month->setDate(QDate(2026, 12, 1));
            // Made before accept, which starts the import proper; the finished that import()
            // waited for belonged to the run that stopped to ask.
            QSignalSpy finished(&ListImports::instance(), &ListImports::finished);
            dialog->accept();
            QVERIFY(finished.wait(60000));
            QCOMPARE(takeBox(window_),
                     qMakePair(QMessageBox::Information,
                               QStringLiteral("Lista FIDE de dezembro de 2026 importada: 5 jogadores.")));
        }
        // The extra parentheses keep the comma in Month{2026, 12} from splitting the macro's
        // arguments.
        QCOMPARE(RatingDatabase(RatingDatabase::defaultPath()).months(), std::vector<Month>{(Month{2026, 12})});
        QCOMPARE(header()->text(), kDecemberList);
        QCOMPARE(aabergK(), QStringLiteral("10"));
    }

    // Where the picker starts: the month the file's name gives, else the
    // one after the latest held; nothing to suggest, nullopt.
    void the_month_picker_starts_where_the_name_or_the_lists_point()
    {
        // The name wins over the lists held: jul25 gives July 2025 even with November 2026 held.
        // With no month in the name, the latest held counts, not the first, and December 2026
        // rolls over to January 2027.
        const struct {
            const char *name;
            std::vector<Month> held;
            std::optional<Month> start;
        } cases[] = {
            {"players_list_foa.txt", {}, std::nullopt},
            {"standard_jul25frl.txt", {}, Month{2025, 7}},
            {"standard_jul25frl.txt", {Month{2026, 11}}, Month{2025, 7}},
            {"players_list_foa.txt", {Month{2025, 6}, Month{2026, 12}}, Month{2027, 1}},
        };
        for (const auto &c : cases)
            QCOMPARE(suggestedListMonth(QString::fromLatin1(c.name), c.held), c.start);
    }

    // With lists held, the picker starts on the month after the latest and
    // says which are held, and whether the month picked is one of them.
    void the_month_picker_shows_the_months_held()
    {
        // One file serves for both months, as the month passed decides where it is stored. The
        // window is not told of these imports, so the picker has to learn of them from the
        // database.
        for (const Month m : {Month{2026, 10}, Month{2026, 11}})
            RatingDatabase(RatingDatabase::defaultPath()).importList(FIXTURES "players_list.txt", m);
        import(dataFile(QStringLiteral("players_list_foa.txt"), fixtureBytes("players_list_foa.txt")));
        auto *dialog = window_->findChild<QDialog *>(QStringLiteral("ListMonthDialog"));
        QVERIFY(dialog != nullptr && dialog->isVisible());
        auto *month = dialog->findChild<QDateEdit *>(QStringLiteral("ListMonth"));
        QCOMPARE(month->date(), QDate(2026, 12, 1));
        auto *held = dialog->findChild<QLabel *>(QStringLiteral("HeldMonths"));
        // The latest month is listed first, the reverse of the order they were imported in.
        QCOMPARE(held->text(), QStringLiteral("Já importadas: 11/2026, 10/2026."));
        month->setDate(QDate(2026, 11, 1));
        QCOMPARE(held->text(), QStringLiteral("Já importadas: 11/2026, 10/2026.\nA de novembro de 2026 já foi "
                                              "importada: importar a substitui, se você confirmar."));
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A month held is replaced only when the user says so: the question
    // names the month and how many players it holds, Cancelar is the
    // default and leaves the month as it was; Substituir replaces it.
    void importing_a_month_held_asks_before_replacing_it()
    {
        import(FIXTURES "standard_dec26frl.txt");
        QCOMPARE(takeBox(window_).first, QMessageBox::Information);
        const QString before = answers();
        QCOMPARE(RatingDatabase(RatingDatabase::defaultPath()).playersIn(Month{2026, 12}).value_or(0), 5);
        // The same month with Aaberg at 2400, and a player more.
        std::string list = fixtureBytes("standard_dec26frl.txt");
        const std::size_t aaberg = list.find("1701991");
        // Copied from the ID through the newline, before the rating changes, so the newcomer keeps
        // 2393 while Aaberg goes to 2400. Both replacements are as long as what they replace,
        // which keeps the columns in place.
        std::string newcomer = list.substr(aaberg, list.find('\n', aaberg) + 1 - aaberg);
        newcomer.replace(0, 7, "1701992");
        list.replace(list.find("2393", aaberg), 4, "2400");
        list += newcomer;
        const QString path = dataFile(QStringLiteral("standard_dec26frl.txt"), list);
        // Cancelar goes first, so that Substituir also starts from the original 5 players.
        for (const bool replace : {false, true}) {
            // In place before the import starts, because the question comes up while the test
            // waits on finished. Other message boxes are left alone. A failed check in here leaves
            // the lambda before the click.
            const DialogAnswerer<QMessageBox> answerer([replace](QMessageBox &box) {
                if (box.objectName() != QStringLiteral("ListReplaceQuestion"))
                    return;
                QCOMPARE(box.icon(), QMessageBox::Question);
                QCOMPARE(box.text(), QStringLiteral("A lista FIDE de dezembro de 2026 já foi importada: 5 jogadores.\n"
                                                    "Substituí-la pela de standard_dec26frl.txt?"));
                QCOMPARE(box.defaultButton()->text(), QStringLiteral("&Cancelar"));
                (replace ? box.findChild<QPushButton *>(QStringLiteral("ReplaceButton")) : box.defaultButton())
                    ->click();
            });
            QSignalSpy finished(&ListImports::instance(), &ListImports::finished);
            ListImports::instance().import(path, window_);
            QVERIFY(finished.wait(60000));
            // The first finished belongs to the run that stopped at the question, the second to
            // the replacement. Both may arrive within the first wait, and waiting again then would
            // time out.
            if (replace)
                QVERIFY(finished.size() == 2 || finished.wait(60000)); // the import Substituir started
            QTRY_COMPARE(answerer.answered, 1);
            const RatingDatabase db(RatingDatabase::defaultPath());
            // The changed file has the 5 players and the newcomer, hence 6 once replaced.
            QCOMPARE(db.playersIn(Month{2026, 12}).value_or(0), replace ? 6 : 5);
            QCOMPARE(db.find(1701991, Month{2026, 12})->standard->rating, replace ? 2400 : 2393);
            if (!replace)
                QCOMPARE(answers(), before);
            // Declining says nothing more. Taking the box also clears it away before the next
            // pass.
            QCOMPARE(takeBox(window_).first, replace ? QMessageBox::Information : QMessageBox::NoIcon);
        }
        QCOMPARE(aabergK(), QStringLiteral("10"));
    }

    // While another program imports a list, an import asked for here says
    // so at once: no progress waits for the database behind it.
    void an_import_while_another_programs_runs_says_so_at_once()
    {
        import(FIXTURES "standard_dec26frl.txt");
        // Closes the first import's box, so the one taken at the end can only be the refusal.
        takeBox(window_);
        // Atomic because the two threads signal each other through them: holding is set by the
        // other import, release by the test.
        std::atomic<bool> holding{false}, release{false};
        std::thread other([&] {
            // Uses its own RatingDatabase, as another program would. Its progress callback does
            // not return until release is set, which keeps that import under way for as long as
            // the test needs.
            RatingDatabase(RatingDatabase::defaultPath())
                .importList(FIXTURES "players_list.txt", Month{2026, 11}, [&](const xadrelo::lists::ImportProgress &) {
                    holding = true;
                    while (!release)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                });
        });
        // Until the callback has run, the other import may not have begun, and the one below could
        // succeed.
        QTRY_VERIFY(holding);
        import(FIXTURES "standard_dec26frl.txt");
        // Set after import has returned, so the answer came while the other import was still held;
        // one that waited for the database would have run out the 60 seconds.
        release = true;
        // Joined ahead of the checks, since a failing one returns, and destroying a thread still
        // joinable ends the program.
        other.join();
        QVERIFY(window_->findChild<QProgressDialog *>(QStringLiteral("ListImportProgress")) == nullptr);
        QCOMPARE(takeBox(window_),
                 qMakePair(QMessageBox::Warning,
                           QString::fromStdString(RatingDatabase::defaultPath()) +
                               QStringLiteral(": outra importação de lista está em andamento; tente de novo quando "
                                              "ela terminar")));
    }
};

// The .moc included after this holds the meta-object code for the class; it is needed because a
// Q_OBJECT class is defined in this .cpp, and it must come after that definition.
XADRELO_QTEST_MAIN(ListImportTest)
#include "list_import_test.moc"
