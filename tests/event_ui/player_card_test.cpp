// The player's card, against a real database imported from the list
// fixtures into a temporary XDG_DATA_HOME: November 2026's combined list,
// December's standard list, and January 2027's combined list without
// Aaberg, Anton.

#include "event/texts.h"
#include "event_ui/event_module.h"
#include "event_ui/event_window.h"
#include "event_ui/player_card.h"
#include "io/files.h"
#include "lists/rating_database.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/qt_test_main.h"
#include "trf/tournament_report.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QScatterSeries>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace xadrelo::ui;

namespace {

using xadrelo::lists::Month;
using xadrelo::lists::RatingDatabase;

constexpr std::int64_t kAaberg = 1701991;   // in November and December only
constexpr std::int64_t kArbitro = 12345678; // in every month, inactive

std::string listWithout(const std::string &bytes, const std::string &id)
{
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
        const std::string line = bytes.substr(at, end - at);
        if (!line.starts_with(id))
            out += line;
        at = end;
    }
    return out;
}

QString label(const QWidget *card, const char *name)
{
    const auto *l = card->findChild<QLabel *>(QLatin1String(name));
    return l != nullptr ? l->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
}

} // namespace

class PlayerCardTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> data_;

    void useFreshData()
    {
        data_ = std::make_unique<QTemporaryDir>();
        QVERIFY(data_->isValid());
        qputenv("XDG_DATA_HOME", data_->path().toLocal8Bit());
    }
    void importThreeMonths()
    {
        RatingDatabase database(RatingDatabase::defaultPath());
        database.importList(LIST_FIXTURES "players_list.txt", Month{2026, 11});
        database.importList(LIST_FIXTURES "standard_dec26frl.txt", std::nullopt);
        const std::string january = data_->filePath(QStringLiteral("jan27.txt")).toStdString();
        xadrelo::io::replaceFile(january,
                                 listWithout(xadrelo::io::readWholeFile(LIST_FIXTURES "players_list.txt", 1 << 20),
                                             std::to_string(kAaberg)));
        database.importList(january, Month{2027, 1});
    }
    // April and May 2018, January 2020 without Árbitro, July 2025: years
    // without a list, and a list without him. His standard rating is 2230
    // in May 2018, 2205 elsewhere; his rapid one 2150.
    void importWithGaps()
    {
        const std::string list = xadrelo::io::readWholeFile(LIST_FIXTURES "players_list.txt", 1 << 20);
        std::string may = list;
        may.replace(may.find("NI2205"), 6, "NI2230");
        const auto import = [&](const std::string &bytes, Month month) {
            const std::string path = data_->filePath(QStringLiteral("list.txt")).toStdString();
            xadrelo::io::replaceFile(path, bytes);
            RatingDatabase(RatingDatabase::defaultPath()).importList(path, month);
        };
        import(list, Month{2018, 4});
        import(may, Month{2018, 5});
        import(listWithout(list, std::to_string(kArbitro)), Month{2020, 1});
        import(list, Month{2025, 7});
    }
    static QScatterSeries *points(const PlayerCard &shown, const QString &name)
    {
        for (QAbstractSeries *s : shown.chartView()->chart()->series())
            if (auto *scatter = qobject_cast<QScatterSeries *>(s); scatter != nullptr && s->name() == name)
                return scatter;
        return nullptr;
    }
    // The lines of the chart, each as its name and its number of points.
    static QStringList lines(const PlayerCard &shown)
    {
        QStringList out;
        for (QAbstractSeries *s : shown.chartView()->chart()->series())
            if (s->type() == QAbstractSeries::SeriesTypeLine)
                out << QStringLiteral("%1 %2").arg(s->name()).arg(static_cast<QLineSeries *>(s)->count());
        return out;
    }
    // Where a point of a series lies in the chart's view.
    static QPoint inView(const PlayerCard &shown, QXYSeries *series, int point)
    {
        QChart *chart = shown.chartView()->chart();
        return shown.chartView()->mapFromScene(chart->mapToScene(chart->mapToPosition(series->at(point), series)));
    }
    std::unique_ptr<PlayerCard> card(std::int64_t fideId, std::optional<Month> month = std::nullopt)
    {
        const RatingDatabase database(RatingDatabase::defaultPath());
        auto made = std::make_unique<PlayerCard>(readPlayerCard(database, fideId, month));
        made->setAttribute(Qt::WA_DeleteOnClose, false);
        return made;
    }
    // What Ctrl+C in the card's table puts on the clipboard.
    static QString copiedTable(const PlayerCard &shown)
    {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(shown.table(), Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }
    static QStringList row(const QTableView *table, int r)
    {
        QStringList cells;
        for (int c = 0; c < table->model()->columnCount(); ++c)
            cells << table->model()->index(r, c).data().toString();
        return cells;
    }

private slots:
    void init() { useFreshData(); }
    void cleanup() { data_.reset(); }

    // The table shows what the database's history says, month by month, of
    // the months that hold the player; a player the latest list lacks still
    // has his months and the data of the latest list that holds him.
    void the_table_is_the_players_history_data()
    {
        QTest::addColumn<qint64>("fideId");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<QString>("source");
        QTest::newRow("in every list") << qint64(kArbitro) << QStringList{"nov 2026", "dez 2026", "jan 2027"}
                                       << QStringLiteral("Dados da lista FIDE de janeiro de 2027.");
        QTest::newRow("not in the latest list")
            << qint64(kAaberg) << QStringList{"nov 2026", "dez 2026"}
            << QStringLiteral(
                   "O jogador não está na lista FIDE de janeiro de 2027: dados da lista de dezembro de 2026.");
    }
    void the_table_is_the_players_history()
    {
        QFETCH(qint64, fideId);
        QFETCH(QStringList, months);
        QFETCH(QString, source);
        importThreeMonths();
        const std::vector<xadrelo::lists::HistoryEntry> history =
            RatingDatabase(RatingDatabase::defaultPath()).history(fideId);
        QCOMPARE(history.size(), std::size_t(3));
        const std::unique_ptr<PlayerCard> shown = card(fideId);
        QCOMPARE(shown->table()->model()->rowCount(), months.size());
        const auto text = [](const std::optional<std::int32_t> &r) { return r ? QString::number(*r) : QString(); };
        for (int r = 0; r < months.size(); ++r) {
            const xadrelo::lists::HistoryEntry &e = history[static_cast<std::size_t>(r)];
            QCOMPARE(row(shown->table(), r), QStringList({months[r], text(e.standard), text(e.rapid), text(e.blitz)}));
        }
        QCOMPARE(label(shown.get(), "CardSource"), source);
        QCOMPARE(label(shown.get(), "FideId"), QString::number(fideId));
        QVERIFY(shown->findChild<QLabel *>(QStringLiteral("HistoryNote"))->isHidden());
    }

    void the_card_says_what_the_list_says()
    {
        importThreeMonths();
        const std::unique_ptr<PlayerCard> shown = card(kArbitro, Month{2026, 11});
        QCOMPARE(label(shown.get(), "PlayerName"), QStringLiteral("Árbitro, José"));
        QCOMPARE(label(shown.get(), "Federation"), QStringLiteral("BRA"));
        QCOMPARE(label(shown.get(), "Titles"), QStringLiteral("FM, IA, FT, IO, FST, DI, NI"));
        QCOMPARE(label(shown.get(), "BirthYear"), QStringLiteral("1980"));
        QCOMPARE(label(shown.get(), "Sex"), QStringLiteral("masculino"));
        QCOMPARE(label(shown.get(), "Activity"), QStringLiteral("inativo"));
        QCOMPARE(label(shown.get(), "CardSource"), QStringLiteral("Dados da lista FIDE de novembro de 2026."));
        // The chart: the points of each type the player has a rating in,
        // joined by a line where the months follow each other with it
        // (December's list is a standard one).
        QCOMPARE(lines(*shown), QStringList({"Padrão 3"}));
        QCOMPARE(points(*shown, QStringLiteral("Padrão"))->count(), 3);
        QCOMPARE(points(*shown, QStringLiteral("Rápido"))->count(), 2);
        // Hovering the line names the month nearest the point on it.
        shown->show();
        auto *standard = static_cast<QLineSeries *>(shown->chartView()->chart()->series().front());
        const qreal january = 2027 * 12;
        emit standard->hovered(QPointF(january - 0.4, 2205), true);
        QCOMPARE(QToolTip::text(), QStringLiteral("Padrão, jan 2027: 2205"));
        emit standard->hovered(QPointF(january - 0.4, 2205), false);
        QTRY_COMPARE(QToolTip::text(), QString());
    }

    void one_month_says_a_second_list_will_show_the_history()
    {
        RatingDatabase(RatingDatabase::defaultPath()).importList(LIST_FIXTURES "players_list.txt", Month{2026, 12});
        const std::unique_ptr<PlayerCard> shown = card(kArbitro);
        QCOMPARE(shown->table()->model()->rowCount(), 1);
        QCOMPARE(row(shown->table(), 0), QStringList({"dez 2026", "2205", "2150", ""}));
        shown->show();
        QVERIFY(shown->findChild<QLabel *>(QStringLiteral("HistoryNote"))->isVisible());
        QCOMPARE(label(shown.get(), "HistoryNote"),
                 QStringLiteral("Só uma lista importada (dezembro de 2026): uma segunda lista importada mostrará a "
                                "evolução do rating."));
        QCOMPARE(shown->chartView()->chart()->series().size(), 2); // a point each, standard and rapid
        QCOMPARE(lines(*shown), QStringList());
        // The lone point has its tooltip, under the mouse.
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QXYSeries *standard = points(*shown, QStringLiteral("Padrão"));
        QTest::mouseMove(shown->chartView()->viewport(), inView(*shown, standard, 0));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Padrão, dez 2026: 2205"));
    }

    // Two lists, one without the player: one month of his, and the note
    // says it is not for want of lists.
    void one_list_of_two_holding_the_player_says_so()
    {
        RatingDatabase database(RatingDatabase::defaultPath());
        database.importList(LIST_FIXTURES "players_list.txt", Month{2026, 11});
        const std::string december = data_->filePath(QStringLiteral("dec26.txt")).toStdString();
        xadrelo::io::replaceFile(december,
                                 listWithout(xadrelo::io::readWholeFile(LIST_FIXTURES "players_list.txt", 1 << 20),
                                             std::to_string(kAaberg)));
        database.importList(december, Month{2026, 12});
        const std::unique_ptr<PlayerCard> shown = card(kAaberg);
        QCOMPARE(shown->tableText(), QStringLiteral("Mês\tPadrão\tRápido\tBlitz\nnov 2026\t2393\t\t\n"));
        shown->show();
        QVERIFY(shown->findChild<QLabel *>(QStringLiteral("HistoryNote"))->isVisible());
        QCOMPARE(label(shown.get(), "HistoryNote"),
                 QStringLiteral("Das 2 listas importadas, só a de novembro de 2026 tem o jogador: não há evolução do "
                                "rating a mostrar."));
    }

    // Months lie where their dates put them: the years without a list take
    // their room, and break the lines; a list without the player is no row
    // of his, in the table or in what Ctrl+C copies.
    void the_months_lie_on_a_time_axis()
    {
        importWithGaps();
        const std::unique_ptr<PlayerCard> shown = card(kArbitro);
        shown->resize(900, 700);
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        QCOMPARE(copiedTable(*shown), QStringLiteral("Mês\tPadrão\tRápido\tBlitz\n"
                                                     "abr 2018\t2205\t2150\t\n"
                                                     "mai 2018\t2230\t2150\t\n"
                                                     "jul 2025\t2205\t2150\t\n"));
        QCOMPARE(shown->table()->model()->rowCount(), 3);

        // May 2018 to July 2025 is 86 times April to May.
        QScatterSeries *standard = points(*shown, QStringLiteral("Padrão"));
        QCOMPARE(standard->count(), 3);
        QChart *chart = shown->chartView()->chart();
        std::vector<qreal> x;
        for (int i = 0; i < standard->count(); ++i)
            x.push_back(chart->mapToPosition(standard->at(i), standard).x());
        const qreal step = x[1] - x[0];
        QVERIFY2(step > 1, qPrintable(QString::number(step)));
        QVERIFY2(std::abs((x[2] - x[1]) - 86 * step) < 0.01,
                 qPrintable(QStringLiteral("%1 against %2").arg(x[2] - x[1]).arg(86 * step)));
        // A line joins April and May; July 2025 stands alone.
        QCOMPARE(lines(*shown), QStringList({"Padrão 2", "Rápido 2"}));

        // Every point has its tooltip under the mouse, the lone one too.
        QTest::mouseMove(shown->chartView()->viewport(), inView(*shown, standard, 2));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Padrão, jul 2025: 2205"));
        QTest::mouseMove(shown->chartView()->viewport(), inView(*shown, standard, 1));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Padrão, mai 2018: 2230"));
    }

    void ctrl_c_copies_the_table_with_its_header()
    {
        importThreeMonths();
        const std::unique_ptr<PlayerCard> shown = card(kArbitro);
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        QCOMPARE(copiedTable(*shown), QStringLiteral("Mês\tPadrão\tRápido\tBlitz\n"
                                                     "nov 2026\t2205\t2150\t\n"
                                                     "dez 2026\t2205\t\t\n"
                                                     "jan 2027\t2205\t2150\t\n"));
    }

    void ctrl_s_saves_the_chart_as_a_png_image()
    {
        importThreeMonths();
        const std::unique_ptr<PlayerCard> shown = card(kAaberg);
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        const QString path = data_->filePath(QStringLiteral("gráfico"));
        const DialogAnswerer<QFileDialog> answerer([&](QFileDialog &dialog) {
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::keyClick(shown.get(), Qt::Key_S, Qt::ControlModifier);
        const QString png = path + QStringLiteral(".png");
        QTRY_VERIFY(QFile::exists(png));
        QImageReader reader(png);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        // The chart as the card shows it, under a band with its title.
        QCOMPARE(shown->chartTitle(), QStringLiteral("Aaberg, Anton — ID FIDE 1701991"));
        const QImage chart = shown->chartView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.width(), chart.width());
        const int band = image.height() - chart.height();
        QVERIFY2(band > 10, qPrintable(QString::number(band)));
        QCOMPARE(image.copy(0, band, chart.width(), chart.height()), chart);
        // The title is drawn in the band: dark text, centred, on white.
        int dark = 0, left = image.width(), right = 0;
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100) {
                    ++dark;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
        QVERIFY2(dark > 100 && dark < image.width() * band / 4, qPrintable(QString::number(dark)));
        QVERIFY2(std::abs((image.width() - 1 - right) - left) < 10,
                 qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        QVERIFY(right - left > image.width() / 5);
    }

    // What keeps a card from opening is one line the application shows.
    void what_keeps_a_card_from_opening_is_said()
    {
        QString refusal;
        QCOMPARE(linkedEventModule().openPlayerCard(kAaberg, nullptr, refusal), nullptr);
        QCOMPARE(refusal, QStringLiteral("Nenhuma lista FIDE importada: a ficha do jogador mostra o que as listas "
                                         "dizem dele. Importe uma lista com xadrelo-calc --import-list ARQUIVO"));
        importThreeMonths();
        // An ID no list holds is a fact, not a fault: said by the module in
        // a box of information, with no refusal for the program to show.
        refusal.clear();
        QCOMPARE(linkedEventModule().openPlayerCard(99999, nullptr, refusal), nullptr);
        QCOMPARE(refusal, QString());
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("PlayerNotListedMessage") && w->isVisible())
                box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box != nullptr);
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->windowTitle(), QStringLiteral("Xadrelo"));
        QCOMPARE(box->text(), QStringLiteral("O ID FIDE 99999 não está em nenhuma lista FIDE importada."));
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        xadrelo::io::replaceFile(RatingDatabase::defaultPath(), std::string(4096, 'x'));
        QCOMPARE(linkedEventModule().openPlayerCard(kAaberg, nullptr, refusal), nullptr);
        QCOMPARE(refusal, QString::fromStdString(RatingDatabase::defaultPath()) +
                              QStringLiteral(": o banco de dados das listas está danificado; apague o arquivo e "
                                             "importe as listas de novo"));
    }

    // Ctrl+I opens the current player's card, from the list in force at the
    // event's start; a player the file gives no ID has none.
    void ctrl_i_opens_the_current_players_card_in_the_event_window()
    {
        importThreeMonths();
        const auto line = [](int rank, const char *name, const char *id, const char *rounds) {
            char text[300];
            std::snprintf(text, sizeof text, "001 %4d m    %-33s %4d %3s %11s %10s %4s %4d%s\n", rank, name, 2200,
                          "BRA", id, "1980", "1.0", rank, rounds);
            return std::string(text);
        };
        xadrelo::trf::Event event = xadrelo::trf::readTournamentReport(
            "012 Aberto\n042 2026/11/20\n" + line(1, "Sem, Identidade", "", "     2 w 1") +
            line(2, "Arbitro, Jose", "12345678", "     1 b 0"));
        EventWindow window(std::move(event), QStringLiteral("aberto.trf"));
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *action = window.findChild<QAction *>(QStringLiteral("PlayerCardAction"));
        QVERIFY(window.playerTable()->actions().contains(action)); // the table's context menu
        QTableView *table = window.playerTable();

        table->setCurrentIndex(table->model()->index(0, 0));
        QCOMPARE(window.selectedPlayer(), 0);
        QVERIFY(!action->isEnabled());
        QCOMPARE(action->text(), QStringLiteral("Ficha do jogador… (o arquivo não dá o seu ID FIDE)"));
        QTest::keyClick(table, Qt::Key_I, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(window.findChild<PlayerCard *>() == nullptr);

        table->setCurrentIndex(table->model()->index(1, 0));
        QVERIFY(action->isEnabled());
        QTest::keyClick(table, Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(window.findChild<PlayerCard *>() != nullptr);
        const PlayerCard *opened = window.findChild<PlayerCard *>();
        QVERIFY(opened->isVisible());
        QCOMPARE(opened->data().fideId, kArbitro);
        QCOMPARE(opened->data().month, (Month{2026, 11}));
    }
};

XADRELO_QTEST_MAIN(PlayerCardTest)
#include "player_card_test.moc"
