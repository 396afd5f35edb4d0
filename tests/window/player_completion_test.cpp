// The rating window's completion of the opponent's name, driven through the
// real window and keys, against a real database imported from the list
// fixtures into a temporary XDG_DATA_HOME.

#include "event_ui/event_module.h"
#include "event_ui/player_card.h"
#include "lists/rating_database.h"
#include "tests/support/qt_test_main.h"
#include "window/UnitRating.h"
#include "window/player_completer.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <fstream>
#include <memory>
#include <sstream>

using namespace xadrelo::ui;

namespace {

std::string fixture(const char *name)
{
    std::ifstream in(std::string(FIXTURES) + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

class PlayerCompletionTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> data_;
    std::unique_ptr<TFormRating> form_;
    int lookups_ = 0;

    std::string databasePath() const { return xadrelo::lists::RatingDatabase::defaultPath(); }

    // The XML fixture, with A, Akshaya unrated in standard, and two
    // namesakes of one federation at 2850: the list of December 2026.
    void importList()
    {
        std::string xml = fixture("players_list_xml.xml");
        const std::string rated = "<rating>2014</rating>";
        xml.replace(xml.find(rated), rated.size(), "<rating>0</rating>");
        const auto namesake = [](const char *id, const char *birth) {
            return std::string("<player><fideid>") + id +
                   "</fideid><name>Xavier, Duplo</name><country>BRA</country><sex>M</sex><title>GM</title>"
                   "<w_title></w_title><o_title></o_title><foa_title></foa_title><rating>2850</rating><games>0"
                   "</games><k>10</k><rapid_rating>0</rapid_rating><rapid_games>0</rapid_games><rapid_k>0</rapid_k>"
                   "<blitz_rating>0</blitz_rating><blitz_games>0</blitz_games><blitz_k>0</blitz_k><birthday>" +
                   birth + "</birthday><flag></flag></player>\n";
        };
        const std::string end = "</playerslist>";
        xml.insert(xml.find(end), namesake("900001", "1990") + namesake("900002", "0000"));
        const QString path = data_->filePath(QStringLiteral("list.xml"));
        std::ofstream(path.toStdString(), std::ios::binary) << xml;
        xadrelo::lists::RatingDatabase database(databasePath());
        database.importList(path.toStdString(), xadrelo::lists::Month{2026, 12});
    }
    void type(const QString &text)
    {
        QTest::keyClicks(form_->Edit1, text);
        QCoreApplication::processEvents();
    }
    QStringList shownNames() const
    {
        QStringList names;
        const PlayerCompleter &completer = form_->playerCompleter();
        if (!completer.popupVisible())
            return names;
        const QAbstractItemModel *model = completer.popup()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    }
    // Each row of the popup as its cells read.
    QList<QStringList> shownRows() const
    {
        QList<QStringList> rows;
        const QAbstractItemModel *model = form_->playerCompleter().popup()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells;
        }
        return rows;
    }
    int cardsOpen() const { return static_cast<int>(form_->findChildren<PlayerCard *>().size()); }
    void openCardsForReal()
    {
        form_->playerCompleter().setCardOpener([](std::int64_t fideId, QWidget *over) {
            QString refusal;
            if (linkedEventModule().openPlayerCard(fideId, over, refusal) == nullptr)
                QFAIL(qPrintable(refusal));
        });
    }
    void ctrlI()
    {
        QTest::keyClick(form_->Edit1, Qt::Key_I, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    QString highlightedName() const
    {
        const LookedUpPlayer *player = form_->playerCompleter().highlighted();
        return player != nullptr ? player->name : QString();
    }
    void key(Qt::Key key)
    {
        QTest::keyClick(form_->Edit1, key);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        data_ = std::make_unique<QTemporaryDir>();
        QVERIFY(data_->isValid());
        qputenv("XDG_DATA_HOME", data_->path().toLocal8Bit());
        lookups_ = 0;
        form_ = std::make_unique<TFormRating>();
        form_->setPlayerLookup([this](const QString &text, std::size_t limit) {
            ++lookups_;
            return linkedEventModule().lookUpPlayers(text, limit);
        });
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        form_->Edit1->setFocus();
    }
    void cleanup()
    {
        form_.reset();
        data_.reset();
    }

    void without_a_list_the_name_field_stays_plain()
    {
        form_->Edit2->setText(QStringLiteral("1500"));
        type(QStringLiteral("Aaberg"));
        QVERIFY(lookups_ > 0); // asked, and nobody answered
        QVERIFY(!form_->playerCompleter().popupVisible());
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QCOMPARE(form_->Edit1->text(), QStringLiteral("Aaberg"));
        QCOMPARE(form_->Edit2->text(), QStringLiteral("1500"));
        // Asking created no database.
        QVERIFY(!QFile::exists(QString::fromStdString(databasePath())));
    }

    void the_popup_lists_who_the_text_names_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // Every word begins a word of the name; the strongest first, the
        // unrated last.
        QTest::newRow("words") << "a a"
                               << QStringList{"Aaberg, Anton", "Árbitro, José", "A E M, Doshtagir", "A, Akshaya"};
        QTest::newRow("accents folded") << "arb jos" << QStringList{"Árbitro, José"};
        QTest::newRow("FIDE ID") << "1701991" << QStringList{"Aaberg, Anton"};
        QTest::newRow("part of an ID is no ID") << "170199" << QStringList{};
        QTest::newRow("two characters") << "aa" << QStringList{};
        QTest::newRow("spaces do not count") << "  aa " << QStringList{};
        QTest::newRow("nobody") << "zzz" << QStringList{};
    }
    void the_popup_lists_who_the_text_names()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        importList();
        type(typed);
        QCOMPARE(shownNames(), names);
    }

    void keys_move_choose_and_close()
    {
        importList();
        form_->Edit2->setText(QStringLiteral("1500"));
        type(QStringLiteral("a a"));
        QCOMPARE(shownNames().size(), 4);
        QCOMPARE(highlightedName(), QString()); // typing goes on until a key moves
        key(Qt::Key_Up);                        // from nothing, up is the last
        QCOMPARE(highlightedName(), QStringLiteral("A, Akshaya"));
        key(Qt::Key_Down); // and stays there
        QCOMPARE(highlightedName(), QStringLiteral("A, Akshaya"));
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        QCOMPARE(highlightedName(), QStringLiteral("Árbitro, José"));
        key(Qt::Key_Return);
        QVERIFY(!form_->playerCompleter().popupVisible());
        QCOMPARE(form_->Edit1->text(), QStringLiteral("Árbitro, José"));
        QCOMPARE(form_->Edit2->text(), QStringLiteral("2205"));

        // Escape keeps what was typed, even with a player highlighted, and
        // writes no rating.
        form_->Edit1->clear();
        form_->Edit2->setText(QStringLiteral("1500"));
        type(QStringLiteral("aab"));
        key(Qt::Key_Down);
        QCOMPARE(highlightedName(), QStringLiteral("Aaberg, Anton"));
        key(Qt::Key_Escape);
        QVERIFY(!form_->playerCompleter().popupVisible());
        QCOMPARE(form_->Edit1->text(), QStringLiteral("aab"));
        QCOMPARE(form_->Edit2->text(), QStringLiteral("1500"));

        // Return with nothing highlighted closes the popup and chooses nobody.
        type(QStringLiteral("e"));
        QVERIFY(form_->playerCompleter().popupVisible());
        key(Qt::Key_Return);
        QVERIFY(!form_->playerCompleter().popupVisible());
        QCOMPARE(form_->Edit1->text(), QStringLiteral("aabe"));
    }

    void an_unrated_player_leaves_the_rating_empty()
    {
        importList();
        form_->Edit2->setText(QStringLiteral("1500"));
        type(QStringLiteral("aksh"));
        QCOMPARE(shownNames(), QStringList{"A, Akshaya"});
        key(Qt::Key_Down);
        key(Qt::Key_Enter);
        QCOMPARE(form_->Edit1->text(), QStringLiteral("A, Akshaya"));
        QCOMPARE(form_->Edit2->text(), QString());
    }

    // Namesakes at one rating and of one federation: the birth year and
    // the ID tell them apart, in the popup itself.
    void the_popup_tells_namesakes_apart()
    {
        importList();
        type(QStringLiteral("xav dup"));
        QVERIFY(form_->playerCompleter().popupVisible());
        const QAbstractItemModel *model = form_->playerCompleter().popup()->model();
        QStringList titles;
        for (int column = 0; column < model->columnCount(); ++column)
            titles << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({"Nome", "Rating", "Fed.", "Título", "Nasc.", "ID FIDE"}));
        QCOMPARE(shownRows(), QList<QStringList>({{"Xavier, Duplo", "2850", "BRA", "GM", "1990", "900001"},
                                                  {"Xavier, Duplo", "2850", "BRA", "GM", "", "900002"}}));
        // A blank cell says what it means to a screen reader.
        QCOMPARE(model->index(1, 4).data(Qt::AccessibleTextRole).toString(), QStringLiteral("nascimento não dito"));
        // Every cell shows whole, the ID included: none is cut short.
        const QTreeView *popup = form_->playerCompleter().popup();
        for (const QStringList &cells : shownRows())
            for (int column = 0; column < cells.size(); ++column)
                QVERIFY2(popup->columnWidth(column) > popup->fontMetrics().horizontalAdvance(cells[column]),
                         qPrintable(cells[column]));
    }

    // Ctrl+I opens the highlighted player's card and chooses nobody.
    void ctrl_i_opens_the_highlighted_players_card()
    {
        importList();
        openCardsForReal();
        type(QStringLiteral("a a"));
        QTest::keyClick(form_->Edit1, Qt::Key_I, Qt::ControlModifier); // nobody highlighted: nothing
        QCoreApplication::processEvents();
        QVERIFY(form_->findChild<PlayerCard *>() == nullptr);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(highlightedName(), QStringLiteral("Árbitro, José"));
        QTest::keyClick(form_->Edit1, Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(form_->findChild<PlayerCard *>() != nullptr);
        QCOMPARE(form_->findChild<PlayerCard *>()->data().fideId, std::int64_t(12345678));
        QCOMPARE(form_->Edit1->text(), QStringLiteral("a a"));
    }

    // After Return, Ctrl+I opens the chosen player's card, while the field
    // holds his name.
    void ctrl_i_opens_the_chosen_players_card_after_return()
    {
        importList();
        openCardsForReal();
        type(QStringLiteral("arb"));
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QVERIFY(!form_->playerCompleter().popupVisible());
        QCOMPARE(form_->Edit1->text(), QStringLiteral("Árbitro, José"));
        ctrlI();
        QTRY_COMPARE(cardsOpen(), 1);
        QCOMPARE(form_->findChild<PlayerCard *>()->data().fideId, std::int64_t(12345678));
        // Another name, even a letter more: no card, his least of all.
        form_->Edit1->setFocus();
        form_->Edit1->end(false);
        type(QStringLiteral("x"));
        QVERIFY(!form_->playerCompleter().popupVisible());
        ctrlI();
        QCOMPARE(cardsOpen(), 1);
        QCOMPARE(form_->playerCompleter().chosen(), nullptr);
    }

    // A rating the choice wrote goes when the name is no longer the chosen
    // player's; one the user typed stays.
    void a_rating_the_choice_wrote_goes_with_another_name_data()
    {
        QTest::addColumn<QString>("typedRating"); // after the choice; empty: none
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("rating");
        QTest::newRow("a name no list holds") << ""
                                              << "Xyzzyq"
                                              << "";
        QTest::newRow("another player's, not chosen") << ""
                                                      << "Aaberg"
                                                      << "";
        QTest::newRow("typed by hand after the choice") << "2400"
                                                        << "Xyzzyq"
                                                        << "2400";
        QTest::newRow("the same figure typed by hand") << "2850"
                                                       << "Xyzzyq"
                                                       << "2850";
    }
    void a_rating_the_choice_wrote_goes_with_another_name()
    {
        QFETCH(QString, typedRating);
        QFETCH(QString, newName);
        QFETCH(QString, rating);
        importList();
        type(QStringLiteral("xav"));
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QCOMPARE(form_->Edit2->text(), QStringLiteral("2850"));
        if (!typedRating.isEmpty()) {
            form_->Edit2->setFocus();
            form_->Edit2->selectAll();
            QTest::keyClicks(form_->Edit2, typedRating);
            form_->Edit1->setFocus();
        }
        form_->Edit1->selectAll();
        type(newName);
        key(Qt::Key_Escape);
        QCOMPARE(form_->Edit1->text(), newName);
        QCOMPARE(form_->Edit2->text(), rating);
    }

    // Inserir takes the game and clears both fields: whatever stands in the
    // rating field afterwards is not the choice's, even at the same figure.
    void a_rating_after_the_game_was_taken_stays()
    {
        importList();
        type(QStringLiteral("xav"));
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        form_->Button1->click();
        QTRY_COMPARE(form_->Edit2->text(), QString());
        form_->Edit2->setText(QStringLiteral("2850"));
        form_->Edit1->setFocus();
        type(QStringLiteral("Xyzzyq"));
        QCOMPARE(form_->Edit2->text(), QStringLiteral("2850"));
    }

    void leaving_the_field_closes_the_popup()
    {
        importList();
        type(QStringLiteral("aab"));
        QVERIFY(form_->playerCompleter().popupVisible());
        form_->Edit2->setFocus();
        QVERIFY(!form_->playerCompleter().popupVisible());
        QCOMPARE(form_->Edit1->text(), QStringLiteral("aab"));
    }

    void a_damaged_database_is_a_fault_with_its_path()
    {
        QDir().mkpath(data_->filePath(QStringLiteral("xadrelo")));
        std::ofstream(databasePath(), std::ios::binary) << std::string(4096, 'x');
        const PlayerLookupAnswer answer = linkedEventModule().lookUpPlayers(QStringLiteral("aab"), 10);
        QVERIFY(answer.players.empty());
        QCOMPARE(answer.fault, QString::fromStdString(databasePath()) +
                                   QStringLiteral(": o banco de dados das listas está danificado; apague o arquivo e "
                                                  "importe as listas de novo"));
    }
};

XADRELO_QTEST_MAIN(PlayerCompletionTest)
#include "player_completion_test.moc"
