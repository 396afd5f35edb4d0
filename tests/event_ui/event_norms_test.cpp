// The event window's title norms, driven through the real widgets on the
// norms fixtures (tests/fixtures/trf/norms, each worked by hand in its
// comments): the column, the filter, the exemption, and Ctrl+N's
// certificate on screen, in a PDF and on a printer's page.

#include "event/norm_certificate.h"
#include "event_ui/event_norms.h"
#include "event_ui/event_sort_filter_model.h"
#include "event_ui/event_table_model.h"
#include "event_ui/event_window.h"
#include "event_ui/norm_certificate_dialog.h"
#include "io/files.h"
#include "lists/rating_database.h"
#include "tests/support/qt_test_main.h"
#include "trf/tournament_report.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace xadrelo::ui;
using xadrelo::event::ReportColumn;

namespace {

std::string fixtureText(const char *name)
{
    return xadrelo::io::readWholeFile(std::string(FIXTURES) + "norms/" + name, 1 << 20);
}

// base.trf with Ana's wins of rounds 3 and 4 turned to losses: 5 points of
// 9. IM: Ra 2402, 56 %, dp 43, Rp 2445 (min 2450); 5.5 points (61 %, dp 80)
// would do: half a point short. GM needs 7 (78 %): two points short.
std::string fivePoints()
{
    std::string file = fixtureText("base.trf");
    // Within the record of the player at that starting rank.
    const auto swap = [&](const std::string &record, const std::string &from, const std::string &to) {
        const std::size_t line = file.find(record);
        const std::size_t at = file.find(from, line);
        if (line == std::string::npos || at == std::string::npos || at > file.find('\n', line))
            throw std::logic_error("base.trf changed: " + record);
        file.replace(at, from.size(), to);
    };
    swap("001    1 ", "     4 w 1     5 b 1", "     4 w 0     5 b 0");
    swap("001    4 ", "     1 b 0", "     1 b 1");
    swap("001    5 ", "     1 w 0", "     1 w 1");
    return file;
}

QString pdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished())
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

QString pdfInfo(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished())
        return {};
    return QString::fromUtf8(info.readAllStandardOutput());
}

} // namespace

class EventNormsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<EventWindow> window_;

    void open(const std::string &file)
    {
        window_ = std::make_unique<EventWindow>(xadrelo::trf::readTournamentReport(file),
                                                QStringLiteral(FIXTURES "norms/evento.trf"));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    QString normsCell(int player) const
    {
        const EventTableModel &table = window_->tableModel();
        return table.index(player, table.columnOf(ReportColumn::Norms)).data().toString();
    }
    QTemporaryDir data_;

private slots:
    void initTestCase()
    {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
    }
    void cleanup()
    {
        window_.reset();
        QDir(QDir(data_.path()).filePath(QStringLiteral("xadrelo"))).removeRecursively();
    }

    // The column fills once the count, which runs beside the window, is done.
    void theColumnSaysTheNormsMadeOrTheNearest_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("player");
        QTest::addColumn<QString>("text");
        // A GM norm is an IM norm too: the highest of the line.
        QTest::newRow("made") << QString::fromStdString(fixtureText("base.trf")) << 0 << QStringLiteral("GM");
        // Ana a WIM: GM, IM and WGM made; the highest of each line.
        QTest::newRow("a woman's two lines")
            << QString::fromStdString(fixtureText("woman.trf")) << 0 << QStringLiteral("GM, WGM");
        QTest::newRow("missed by half a point")
            << QString::fromStdString(fivePoints()) << 0 << QStringLiteral("IM: falta ½ ponto");
        QTest::newRow("while the event runs") << QString::fromStdString(fixtureText("in_progress.trf")) << 0
                                              << QStringLiteral("IM; GM: precisa de 2 pontos nas 2 rodadas restantes");
        // Gert holds the GM title: nothing to check.
        QTest::newRow("a grandmaster") << QString::fromStdString(fixtureText("base.trf")) << 1 << QString();
    }
    void theColumnSaysTheNormsMadeOrTheNearest()
    {
        QFETCH(QString, file);
        QFETCH(int, player);
        QFETCH(QString, text);
        open(file.toStdString());
        QTRY_VERIFY(window_->norms().counted());
        QCOMPARE(normsCell(player), text);
    }

    // The norms read the ratings the window rates by: November's list has
    // Gert at 2290 and lacks Nico, which costs Ana her GM norm (Ra 2368,
    // Rp 2588: xadrelo-calc --norms says the same); the file's ratings, when
    // the arbiter asks for them, give it back (Ra 2402, Rp 2622).
    void theRatingChoiceCountsTheNormsAgain()
    {
        std::string list = "ID Number      Name                                                         Fed Sex Tit  "
                           "WTit OTit           FOA NOV26 Gms K  B-day Flag\r\n";
        const struct {
            const char *id, *name, *federation, *title;
            int rating;
        } listed[] = {
            {"2000001", "Aplicante, Ana", "BRA", "FM", 2350},   {"2000002", "Alemao, Gert", "GER", "GM", 2290},
            {"2000003", "Frances, Guy", "FRA", "GM", 2480},     {"2000004", "Espanhol, Gil", "ESP", "GM", 2460},
            {"2000005", "Alemao, Ivo", "GER", "IM", 2420},      {"2000006", "Frances, Ivan", "FRA", "IM", 2400},
            {"2000007", "Brasileiro, Ian", "BRA", "IM", 2380},  {"2000008", "Brasileiro, Fabio", "BRA", "FM", 2350},
            {"2000009", "Brasileiro, Fred", "BRA", "FM", 2330},
        };
        for (const auto &p : listed)
            list += QStringLiteral("%1%2%3%4%5%6%7%8%9")
                        .arg(QLatin1String(p.id), -15)
                        .arg(QLatin1String(p.name), -61)
                        .arg(QLatin1String(p.federation), -4)
                        .arg(QStringLiteral("M"), -4)
                        .arg(QLatin1String(p.title), -5)
                        .arg(QString(), -24)
                        .arg(p.rating, -6)
                        .arg(QStringLiteral("0"), -4)
                        .arg(QStringLiteral("10 1990  \r\n"))
                        .toStdString();
        const QString path = QDir(data_.path()).filePath(QStringLiteral("standard_nov26frl.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(list.data(), static_cast<qint64>(list.size()));
        file.close();
        xadrelo::lists::RatingDatabase(xadrelo::lists::RatingDatabase::defaultPath())
            .importList(path.toStdString(), xadrelo::lists::Month{2026, 11});

        open(fixtureText("base.trf"));
        QTRY_VERIFY(window_->norms().counted());
        QCOMPARE(normsCell(0), QStringLiteral("IM"));
        auto *fileRatings = window_->findChild<QCheckBox *>(QStringLiteral("FileRatings"));
        QVERIFY(fileRatings != nullptr && fileRatings->isEnabled());
        // The window rates again from its event loop, then counts again.
        fileRatings->setChecked(true);
        QTRY_COMPARE(normsCell(0), QStringLiteral("GM"));
        fileRatings->setChecked(false);
        QTRY_COMPARE(normsCell(0), QStringLiteral("IM"));
    }

    // The filter keeps who made a norm or can still make one; the exemption
    // counts again.
    void onlyNormsAndTheExemption()
    {
        open(fixtureText("one_federation.trf"));
        auto *onlyNorms = window_->findChild<QCheckBox *>(QStringLiteral("OnlyNorms"));
        auto *exemption = window_->findChild<QComboBox *>(QStringLiteral("NormExemption"));
        QVERIFY(onlyNorms != nullptr && exemption != nullptr);
        QTRY_VERIFY(window_->norms().counted());
        QCOMPARE(normsCell(0), QString()); // the federations fail: no points help
        onlyNorms->setChecked(true);
        QCOMPARE(window_->viewModel().rowCount(), 0);

        exemption->setCurrentIndex(exemption->findText(QStringLiteral("1.4.3a"), Qt::MatchStartsWith));
        QTRY_VERIFY(window_->norms().counted());
        QCOMPARE(normsCell(0), QStringLiteral("GM"));
        QCOMPARE(window_->viewModel().rowCount(), 1);
        QCOMPARE(window_->viewModel().index(0, 1).data().toString(), QStringLiteral("Aplicante, Ana"));
        onlyNorms->setChecked(false);
        QCOMPARE(window_->viewModel().rowCount(), 10);
    }

    // Ctrl+N on the current player: one certificate per norm checked, with
    // base.trf's figures worked by hand in its comments.
    void ctrlNOpensTheCertificateOfTheCurrentPlayer()
    {
        open(fixtureText("base.trf"));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // A grandmaster is checked for nothing.
        QTableView *table = window_->playerTable();
        auto *action = window_->findChild<QAction *>(QStringLiteral("NormCertificateAction"));
        QVERIFY(table->actions().contains(action)); // the table's context menu too
        table->setCurrentIndex(table->model()->index(1, 0));
        QTRY_VERIFY(window_->norms().counted());
        QVERIFY(!action->isEnabled());

        table->setCurrentIndex(table->model()->index(0, 0));
        QVERIFY(action->isEnabled());
        QTest::keyClick(table, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(window_->findChild<NormCertificateDialog *>() != nullptr);
        NormCertificateDialog *dialog = window_->findChild<NormCertificateDialog *>();
        QVERIFY(dialog->isVisible());
        auto *choice = dialog->findChild<QComboBox *>(QStringLiteral("NormChoice"));
        QCOMPARE(choice->count(), 2); // GM and IM
        const auto &gm = dialog->shown();
        QCOMPARE(gm.verdict, std::string("Norma de GM: sim, valor em partidas 9"));
        QCOMPARE(gm.rounds.size(), std::size_t(9));
        QCOMPARE(gm.rounds[0].opponent, std::string("2 Alemao, Gert"));
        QCOMPARE(gm.rounds[0].rating, std::string("2500"));
        const QString html = dialog->html();
        for (const char *line : {"Ra 2402 (mínimo 2380)", "p 78% (mínimo 35%)", "dp 220", "Rp 2622 (mínimo 2600)",
                                 "GM 3 (mínimo 3)", "titulados 8 (mínimo 5)", "Lista usada"})
            QVERIFY2(html.contains(QString::fromUtf8(line)), line);

        choice->setCurrentIndex(1);
        QCOMPARE(dialog->shown().verdict, std::string("Norma de IM: sim, valor em partidas 10"));
        QVERIFY(dialog->html().contains(QStringLiteral("IM ou GM 6 (mínimo 3)")));
    }

    // One A4 page, the figures read back from it; the printer's page is the
    // same drawing.
    void theCertificateIsOneA4PageAsPdfAndInPrint()
    {
        open(fivePoints());
        QTRY_VERIFY(window_->norms().counted());
        window_->norms().openCertificate(0);
        auto *dialog = window_->findChild<NormCertificateDialog *>();
        QVERIFY(dialog != nullptr);
        dialog->showNorm(1); // IM
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("certificado.pdf"));
        dialog->writePdf(pdf);
        const QString info = pdfInfo(pdf);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("(A4)")));
        const QString text = pdfText(pdf).simplified();
        // pdftotext reads "fi" as its ligature, and a cell's words may wrap.
        for (const char *words : {"norma de IM", "Aplicante, Ana", "2000002", "Ra 2402", "Rp 2445 (mínimo 2450) não",
                                  "p 56% (mínimo 35%) sim", "Norma de IM: não — Rp 2445, mínimo 2450"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), qPrintable(QString::fromUtf8(words) + "\n" + text));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
        printer.setOutputFileName(printed);
        dialog->paintOnPage(printer);
        QVERIFY(pdfInfo(printed).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        QCOMPARE(pdfText(printed).simplified(), text);
    }
};

XADRELO_QTEST_MAIN(EventNormsTest)
#include "event_norms_test.moc"
