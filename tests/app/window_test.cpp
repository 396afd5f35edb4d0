// The rating window, the About dialog and the application's error box,
// driven through the real widgets.

#include "app/UnitSobre.h"
#include "app/application.h"
#include "io/files.h"
#include "tests/app/modal_answerer.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/qt_test_main.h"
#include "window/UnitRating.h"
#include "window/string_grid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace xadrelo::ui;
using namespace xadrelo::app;

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ModalAnswerer> modals_;
    TFormRating *form_ = nullptr;

    // Clicks a button and lets the queued handler (and any box it opens) run.
    void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A button's access key, and the handler it queues.
    void accessKey(Qt::Key key)
    {
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QTest::keyClick(form_, key, Qt::AltModifier);
        QTest::qWait(250);
        settle();
    }
    void insert(const QString &name, const QString &rating, int result)
    {
        form_->Edit1->setText(name);
        form_->Edit2->setText(rating);
        form_->ComboBox1->setCurrentIndex(result);
        click(form_->Button1);
    }
    QStringList entries() const
    {
        QStringList texts;
        for (const GameList::Entry &e : form_->gameList().entries())
            texts << e.name + "|" + e.rating + "|" + e.result;
        return texts;
    }
    void expectErrorBox(const QString &text)
    {
        QCOMPARE(modals_->seen.size(), 1);
        const Modal &box = modals_->seen.front();
        QCOMPARE(box.kind, QString("error"));
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, Application::titleFromExecutable(QCoreApplication::applicationFilePath()));
        modals_->seen.clear();
    }

private slots:
    void init()
    {
        modals_ = std::make_unique<ModalAnswerer>();
        FormRating = form_ = new TFormRating;
        FormSobre = new TFormSobre;
        form_->setAboutDialog(FormSobre);
        form_->show(); // the About dialog comes and goes first
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }

    void cleanup()
    {
        delete FormSobre;
        delete FormRating;
        FormSobre = nullptr;
        FormRating = form_ = nullptr;
        modals_.reset();
    }

    void startsWithTheAboutDialogAloneThenTheTitledWindow()
    {
        QCOMPARE(modals_->seen.size(), 1);
        const Modal &about = modals_->seen.front();
        QCOMPARE(about.kind, QString("about"));
        QCOMPARE(about.title, QString("Sobre"));
        QVERIFY(about.modal);
        QVERIFY(!about.ratingWindowOnScreen);
        QCOMPARE(about.firstTitle, QString()); // titles come after the dialog
        QCOMPARE(about.position, about.centred);
        QVERIFY(!about.belongsToRatingWindow); // there is none yet
        // A fixed dialog: no minimise or maximise for a window manager to offer.
        QVERIFY(!(FormSobre->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(FormSobre->minimumSize(), FormSobre->maximumSize());
        const QRect screen = form_->screen()->geometry();

        QCOMPARE(form_->windowTitle(), QString("Xadrelo"));
        QVERIFY(!form_->windowIcon().pixmap(32, 32).isNull());
        QCOMPARE(form_->StringGrid1->cell(0, 0), QString("Nome"));
        QCOMPARE(form_->StringGrid1->cell(1, 0), QString("Rating"));
        QCOMPARE(form_->StringGrid1->cell(2, 0), QString("Resultado"));
        QCOMPARE(form_->pos(), QPoint((screen.width() - form_->frameGeometry().width()) / 2,
                                      (screen.height() - form_->frameGeometry().height()) / 2));
        QCOMPARE(form_->Label6->text(), QString());
        QCOMPARE(form_->ComboBox1->currentText(), QString());
        QVERIFY(form_->Edit3->hasFocus());
        // The grid has a current cell, but draws none until a selection is reported.
        QCOMPARE(form_->StringGrid1->currentRow(), 1);
        QVERIFY(form_->StringGrid1->selectionModel()->selectedIndexes().isEmpty());
        QVERIFY(!form_->StringGrid1->selectionModel()->currentIndex().isValid());
        QCOMPARE(form_->gameList().SelectedRow(), 0);
    }

    // The controls as a user sees them: each inside the window, none over
    // another, every caption above its input at the input's left edge and
    // never clipped, the buttons in two columns of equal buttons.
    void controlsSitWhereDesigned()
    {
        const QRect inside(QPoint(0, 0), form_->size());
        QWidget *const controls[] = {form_->Edit3,   form_->Edit1,      form_->Edit2,   form_->ComboBox1,
                                     form_->Button4, form_->Button5,    form_->Button1, form_->Button2,
                                     form_->Button3, form_->StringGrid1};
        for (QWidget *control : controls) {
            QVERIFY2(inside.contains(control->geometry()), qPrintable(control->objectName()));
            for (QWidget *other : controls)
                QVERIFY2(control == other || !control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + QStringLiteral(" over ") + other->objectName()));
        }
        const std::pair<QLabel *, QWidget *> captions[] = {{form_->Label3, form_->Edit3},
                                                           {form_->Label1, form_->Edit1},
                                                           {form_->Label2, form_->Edit2},
                                                           {form_->Label4, form_->ComboBox1}};
        for (const auto &[label, input] : captions) {
            QCOMPARE(label->x(), input->x());
            QVERIFY2(label->geometry().bottom() < input->y(), qPrintable(label->text()));
            QCOMPARE(label->buddy(), input);
        }
        for (QLabel *label : {form_->Label1, form_->Label2, form_->Label3, form_->Label4, form_->Label5})
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text())); // never clipped
        for (QPushButton *button : {form_->Button5, form_->Button1, form_->Button2, form_->Button3})
            QCOMPARE(button->size(), form_->Button4->size());
        QCOMPARE(form_->Button5->x(), form_->Button4->x());
        QCOMPARE(form_->Button2->x(), form_->Button1->x());
        QCOMPARE(form_->Button3->x(), form_->Button1->x());
        QVERIFY(form_->Button4->geometry().right() < form_->Button1->x());
        QVERIFY(form_->Button1->geometry().right() < form_->StringGrid1->x());
        QCOMPARE(form_->StringGrid1->y(), form_->Button4->y());
        QCOMPARE(form_->Label6->y(), 200);
        QVERIFY(form_->Label6->x() >= 128);
        QVERIFY(form_->Label6->x() > form_->Label5->geometry().right());
        QCOMPARE(form_->Label5->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(form_->Label5->font().pixelSize(), 13);
        QCOMPARE(form_->font().pixelSize(), 11);
        QCOMPARE(form_->ComboBox1->isEditable(), false);
        QStringList items;
        for (int i = 0; i < form_->ComboBox1->count(); ++i)
            items << form_->ComboBox1->itemText(i);
        QCOMPARE(items, (QStringList{"1", "1/2 - 1/2", "0"}));

        FormSobre->show();
        QCOMPARE(FormSobre->size(), QSize(366, 219));
        QCOMPARE(FormSobre->minimumSize(), FormSobre->maximumSize());
        QCOMPARE(FormSobre->Bevel1->geometry(), QRect(0, 0, 366, 219));
        QCOMPARE(FormSobre->Button1->geometry(), QRect(264, 176, 75, 25));
        QCOMPARE(FormSobre->Label1->font().pixelSize(), 20);
        QVERIFY(FormSobre->Label1->font().bold());
        QCOMPARE(FormSobre->Label1->text(), QString("Xadrelo"));
        QCOMPARE(FormSobre->Label3->text(), QString::fromUtf8("Versão 1.0 - Beta 1"));
        QCOMPARE(FormSobre->Label4->text(), QString("Autor:  Equipe Xadrelo"));
        QVERIFY(FormSobre->Label5->text().startsWith("E-mail: "));
        QVERIFY(FormSobre->Label2->text().contains("MIT"));
        QVERIFY(FormSobre->Label2->height() >= FormSobre->Label2->heightForWidth(FormSobre->Label2->width()));
        QCOMPARE(FormSobre->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(FormSobre->focusWidget() == nullptr || FormSobre->focusWidget() == FormSobre->Button1, true);
        FormSobre->hide();
        QCOMPARE(modals_->seen.size(), 1); // the start-up About only
    }

    void tabOrderSkipsTheGrid()
    {
        QList<QWidget *> order{form_->Edit3};
        for (QWidget *w = form_->Edit3->nextInFocusChain(); w != form_->Edit3; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                order << w;
        QCOMPARE(order, (QList<QWidget *>{form_->Edit3, form_->Edit1, form_->Edit2, form_->ComboBox1, form_->Button1,
                                          form_->Button2, form_->Button3, form_->Button4, form_->Button5}));
        QVERIFY(!(form_->StringGrid1->focusPolicy() & Qt::TabFocus));
    }

    void accessKeysFocusTheirInputs_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focused");
        QTest::newRow("J") << int(Qt::Key_J) << "Edit3";
        QTest::newRow("A") << int(Qt::Key_A) << "Edit1";
        QTest::newRow("R") << int(Qt::Key_R) << "Edit2";
        QTest::newRow("D") << int(Qt::Key_D) << "ComboBox1";
    }

    void accessKeysFocusTheirInputs()
    {
        QFETCH(int, key);
        QFETCH(QString, focused);
        form_->Button1->setFocus();
        QTest::keyClick(form_, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    void accessKeysActOnTheInputsAsTheyAreWhenPressed()
    {
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QTest::keyClick(form_, Qt::Key_A, Qt::AltModifier);
        QTest::keyClicks(form_->Edit1, "Ana");
        QTest::keyClick(form_, Qt::Key_I, Qt::AltModifier);
        QCoreApplication::processEvents(); // one pass of the loop, as between two typed keys
        QTest::keyClicks(form_->Edit1, "Bia");
        settle();
        QCOMPARE(entries(), (QStringList{"Ana||"}));
        QCOMPARE(form_->Edit1->text(), QString("Bia"));
    }

    void enterPressesTheFocusedButtonOnly()
    {
        form_->Edit1->setText("Ana");
        form_->Button1->setFocus();
        QTest::keyClick(form_->Button1, Qt::Key_Return);
        settle();
        form_->Edit1->setText("Bia");
        QTest::keyClick(form_->Button1, Qt::Key_Enter, Qt::KeypadModifier);
        settle();
        QCOMPARE(entries(), (QStringList{"Ana||", "Bia||"}));
        form_->Edit1->setText("Cid");
        const auto elsewhere = {static_cast<QWidget *>(form_->Edit1), static_cast<QWidget *>(form_->Edit3),
                                static_cast<QWidget *>(form_->ComboBox1), static_cast<QWidget *>(form_->StringGrid1)};
        for (QWidget *widget : elsewhere) {
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Return);
            QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
        }
        settle();
        QCOMPARE(entries().size(), 2);
        QCOMPARE(modals_->seen.size(), 1); // no Calculate or About either
    }

    void resultListRowsHaveTheDesignedHeight()
    {
        QCOMPARE(form_->ComboBox1->view()->sizeHintForRow(0), 13);
        QCOMPARE(form_->ComboBox1->view()->sizeHintForRow(2), 13);
    }

    // Also run at the scale factors 1.25, 1.5 and 2 (see CMakeLists.txt):
    // the grid's frame whole, with a short list and with one long enough for
    // a scroll bar.
    void gridFrameIsWholeAtEveryScale()
    {
        for (const int entries : {0, 30}) {
            for (int i = form_->gameList().size(); i < entries; ++i)
                form_->gameList().insert(QString::number(i), "2000", "1");
            settle();
            const QImage image = form_->StringGrid1->grab().toImage();
            const int middle = image.height() / 2;
            const QColor line = image.pixelColor(0, middle); // the left border
            QVERIFY(line != image.pixelColor(image.width() / 2, middle));
            // The right and bottom borders lie within the last device pixels,
            // where rounding may put them.
            const int reach = static_cast<int>(std::ceil(image.devicePixelRatio())) + 1;
            bool right = false, bottom = false;
            for (int i = 1; i <= reach; ++i) {
                right = right || image.pixelColor(image.width() - i, middle) == line;
                bottom = bottom || image.pixelColor(image.width() / 2, image.height() - i) == line;
            }
            QVERIFY2(right, qPrintable(QString::number(entries)));
            QVERIFY2(bottom, qPrintable(QString::number(entries)));
        }
    }

    void calculatesThroughButtonAndAccessKey()
    {
        QTest::keyClicks(form_->Edit3, "2400");
        insert("Ana", "2331", 0);
        click(form_->Button4);
        QCOMPARE(form_->Label6->text(), QString("2403"));
        QVERIFY(form_->Label6->width() >= form_->Label6->sizeHint().width());
        form_->Edit3->setText("1800");
        accessKey(Qt::Key_C);
        QCOMPARE(form_->Label6->text(), QString("1843"));
        QCOMPARE(modals_->seen.size(), 1);
    }

    void insertTakesTheInputsAndEmptiesThem()
    {
        insert("Bia", "2100", 1);
        QCOMPARE(entries(), (QStringList{"Bia|2100|1/2 - 1/2"}));
        QCOMPARE(form_->Edit1->text(), QString());
        QCOMPARE(form_->Edit2->text(), QString());
        QCOMPARE(form_->ComboBox1->currentText(), QString());
        // Nothing typed: an entry of three empty texts, by access key too.
        accessKey(Qt::Key_I);
        QCOMPARE(entries(), (QStringList{"Bia|2100|1/2 - 1/2", "||"}));
    }

    void deleteTwiceRemovesOneEntry()
    {
        insert("A", "2000", 0);
        insert("B", "2000", 2);
        insert("C", "2000", 2);
        QTest::mouseClick(form_->StringGrid1->viewport(), Qt::LeftButton, {},
                          form_->StringGrid1->visualRect(form_->StringGrid1->model()->index(1, 0)).center());
        QCOMPARE(form_->gameList().SelectedRow(), 2);
        click(form_->Button2);
        accessKey(Qt::Key_E);
        QCOMPARE(entries(), (QStringList{"A|2000|1", "C|2000|0"}));
    }

    void clearEmptiesListRatingAndResultOnly()
    {
        form_->Edit3->setText("2000");
        insert("A", "2000", 0);
        click(form_->Button4);
        QCOMPARE(form_->Label6->text(), QString("2015"));
        form_->Edit1->setText("Caio");
        form_->Edit2->setText("1950");
        form_->ComboBox1->setCurrentIndex(2);
        accessKey(Qt::Key_L);
        QVERIFY(entries().isEmpty());
        QCOMPARE(form_->Edit3->text(), QString());
        QCOMPARE(form_->Label6->text(), QString());
        QCOMPARE(form_->Edit1->text(), QString("Caio"));
        QCOMPARE(form_->Edit2->text(), QString("1950"));
        QCOMPARE(form_->ComboBox1->currentText(), QString("0"));
    }

    void calculateErrorsShowTheBoxAndChangeNothing_data()
    {
        QTest::addColumn<QString>("player");
        QTest::addColumn<QStringList>("ratings");
        QTest::addColumn<QString>("message");
        QTest::newRow("player not a number") << "abc" << QStringList{"2000"} << "'abc' is not a valid integer value.";
        QTest::newRow("trailing space") << "2000 " << QStringList{"2000"} << "'2000 ' is not a valid integer value.";
        QTest::newRow("entry with an empty rating")
            << "2000" << QStringList{"2000", ""} << "'' is not a valid integer value.";
        QTest::newRow("format characters") << "%s%n" << QStringList{"1"} << "'%s%n' is not a valid integer value.";
        QTest::newRow("empty list") << "2000" << QStringList{} << "Insira ao menos uma partida.";
    }

    void calculateErrorsShowTheBoxAndChangeNothing()
    {
        QFETCH(QString, player);
        QFETCH(QStringList, ratings);
        QFETCH(QString, message);
        // A previous result stays on screen.
        form_->Edit3->setText("2000");
        insert("X", "2000", 0);
        click(form_->Button4);
        QCOMPARE(form_->Label6->text(), QString("2015"));
        form_->gameList().clear();
        for (const QString &rating : ratings)
            insert("N", rating, 0);
        form_->Edit3->setText(player);
        form_->Edit1->setText("typed");
        modals_->seen.removeLast(); // nothing so far but the start-up About
        QCOMPARE(modals_->seen.size(), 0);

        click(form_->Button4);
        expectErrorBox(message);
        QCOMPARE(form_->Label6->text(), QString("2015"));
        QCOMPARE(form_->Edit3->text(), player);
        QCOMPARE(form_->Edit1->text(), QString("typed"));
        QCOMPARE(entries().size(), ratings.size());
        // The window goes on working.
        form_->Edit3->setText("2000");
        form_->gameList().clear();
        insert("Y", "2000", 2);
        click(form_->Button4);
        QCOMPARE(form_->Label6->text(), QString("1985"));
        QCOMPARE(modals_->seen.size(), 0);
    }

    void aboutOpensAgainWhereItWasLeft()
    {
        const QPoint first = modals_->seen.front().position;
        click(form_->Button5);
        QCOMPARE(modals_->seen.size(), 2);
        QCOMPARE(modals_->seen[1].kind, QString("about"));
        QCOMPARE(modals_->seen[1].position, first);
        QVERIFY(modals_->seen[1].belongsToRatingWindow);
        FormSobre->move(first + QPoint(40, -30));
        accessKey(Qt::Key_S);
        QCOMPARE(modals_->seen.size(), 3);
        QCOMPARE(modals_->seen[2].position, first + QPoint(40, -30));
    }

    void aboutComesBackWhenMinimised()
    {
        FormSobre->show();
        FormSobre->setWindowState(FormSobre->windowState() | Qt::WindowMinimized);
        settle();
        QVERIFY(!(FormSobre->windowState() & Qt::WindowMinimized));
    }

    void aboutCloseBoxActsLikeOk()
    {
        modals_.reset(); // this time nobody presses OK
        const DialogAnswerer<TFormSobre> closer([](TFormSobre &about) { about.close(); });
        QCOMPARE(FormSobre->exec(), int(QDialog::Rejected));
        QVERIFY(!FormSobre->isVisible());
        modals_ = std::make_unique<ModalAnswerer>();
    }

    // Qt's own texts speak the window's language: the edit boxes' context
    // menu, as every standard dialog.
    void standardTextsSpeakPortuguese()
    {
        std::unique_ptr<QMenu> menu(form_->Edit3->createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(texts,
                 QStringList({"Desfazer", "Refazer", "Recortar", "Copiar", "Colar", "Excluir", "Selecionar tudo"}));
    }

    // The error box belongs to the rating window and comes straight back
    // when minimised: the window under it takes no input meanwhile.
    void errorBoxBelongsToTheWindowAndComesBackWhenMinimised()
    {
        modals_.reset(); // answered here
        bool belongs = false, restored = false;
        const DialogAnswerer<QMessageBox> answerer([&](QMessageBox &box) {
            belongs = box.windowHandle()->transientParent() == form_->windowHandle();
            box.setWindowState(box.windowState() | Qt::WindowMinimized);
            restored = QTest::qWaitFor([&box] { return !(box.windowState() & Qt::WindowMinimized); });
            box.button(QMessageBox::Ok)->click();
        });
        static_cast<Application *>(qApp)->showError(QStringLiteral("teste"));
        QVERIFY(belongs);
        QVERIFY(restored);
        modals_ = std::make_unique<ModalAnswerer>();
    }

    void errorBoxTitleAndPeriodRules()
    {
        const std::pair<QString, QString> titles[] = {
            {"/usr/bin/xadrelo", "Xadrelo"},
            {"/opt/Xadrelo.exe", "Xadrelo"},
            {"/a/b.c/XADRELO.tar.gz", "Xadrelo"},
            {"relativo/xAdReLo", "Xadrelo"},
        };
        for (const auto &[path, title] : titles)
            QCOMPARE(Application::titleFromExecutable(path), title);
        const std::pair<QString, QString> messages[] = {
            {"abc", "abc."}, {"", ""},     {"fim.", "fim."},      {"x)", "x)"},
            {"x/", "x/."},   {"a ", "a "}, {"\u00e9", "\u00e9."},
        };
        for (const auto &[message, shown] : messages)
            QCOMPARE(Application::messageForBox(message), shown);
    }

    // The name completion's faults: a damaged database, the event windows'
    // module (where the lists are read) missing. Each is said once, in the
    // error box; the field then stays a plain field.
    void completionFaultIsSaidOnce_data()
    {
        QTest::addColumn<bool>("raises");
        QTest::newRow("reported") << false;
        QTest::newRow("raised") << true;
    }
    void completionFaultIsSaidOnce()
    {
        QFETCH(bool, raises);
        modals_->seen.removeLast(); // the start-up About
        const QString fault = QStringLiteral("/dados/listas-fide.sqlite: o banco de dados das listas está danificado");
        int asked = 0;
        form_->setPlayerLookup([&](const QString &, std::size_t) {
            ++asked;
            if (raises)
                throw xadrelo::io::FileError(fault.toStdString());
            return PlayerLookupAnswer{{}, fault};
        });
        form_->Edit1->setFocus();
        QTest::keyClicks(form_->Edit1, "Silva");
        settle();
        expectErrorBox(fault + ".");
        form_->Edit1->setFocus();
        QTest::keyClicks(form_->Edit1, " Jo");
        settle();
        QCOMPARE(modals_->seen.size(), 0);
        QCOMPARE(asked, 1);
        QCOMPARE(form_->Edit1->text(), QStringLiteral("Silva Jo"));
    }
};

XADRELO_QTEST_MAIN_WITH(WindowTest, Application)
#include "window_test.moc"
