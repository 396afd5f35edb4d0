/*
 * Imports a rating list file into the database on a thread of its own, one import at a time for
 * the whole application. A chosen file goes to import, which creates a ListImport; its thread
 * leaves counts in a Shared, and a timer in the window's thread shows them. When the thread ends,
 * done first gives up the place of the running import, then tells the result or asks for a month
 * or for leave to replace one. Such an answer goes through import again, from the start of the
 * file. Boxes and dialogs are shown without waiting for them, so the window that asked is held by
 * QPointer until the answer comes.
 */
#include "event_ui/list_import.h"

#include "event/texts.h"
#include "fault/fault.h"
#include "lists/list_reader.h"
#include "lists/rating_database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

namespace xadrelo::ui {

namespace {

using xadrelo::lists::Month;

const QString kTitle = QStringLiteral("Importar lista FIDE");

// Thrown from the import's progress when the user cancels: it unwinds the
// import, whose one transaction is then rolled back.
struct Cancelled {};

// What the import's thread and the window's share.
struct Shared {
    // Set by the window's thread and looked at by the import's at each progress report, so a
    // cancel takes effect at the next report, not at once.
    std::atomic<bool> cancel{false};
    // The three counts are stored one by one with relaxed order: a reader may see them from two
    // different reports, which is good enough for a label. A total of 0 means that none has been
    // reported yet.
    std::atomic<std::int64_t> players{0};
    std::atomic<std::uint64_t> bytesRead{0};
    std::atomic<std::uint64_t> bytesTotal{0};
    // Written by the import's thread before it ends, read after.
    std::optional<xadrelo::lists::ImportSummary> summary;
    // Whatever stopped the import, Cancelled included; done rethrows it to tell the cases apart by
    // type.
    std::exception_ptr failure;
};

// Assumes that the rest of the file goes at the average speed so far. The early return also covers
// read == 0 with a known total, since 0 is less than any such total, so the division below never
// has a zero divisor.
QString timeLeftText(qint64 elapsedMs, std::uint64_t read, std::uint64_t total)
{
    // Too early to tell: the first second, or less than a hundredth read.
    if (elapsedMs < 1000 || total == 0 || read * 100 < total)
        return QStringLiteral("calculando o tempo restante…");
    // The 999 rounds up to a whole second. With 2000 ms spent on 25 of 100 bytes, 2000 * 75 / 25
    // is 6000 ms, and 6999 / 1000 is cut to 6 s; 6001 ms would give 7 s. The doubles keep the
    // product from overflowing on a large file.
    const auto seconds =
        static_cast<qint64>((static_cast<double>(elapsedMs) * static_cast<double>(total - read) / read + 999) / 1000);
    if (seconds < 60)
        return QStringLiteral("cerca de %1 s restantes").arg(seconds);
    // Minutes are rounded up as well: 60 s gives 119 / 60 = 1 min, 61 s gives 120 / 60 = 2 min.
    return QStringLiteral("cerca de %1 min restantes").arg((seconds + 59) / 60);
}

// The months the database holds, the latest first as a list's picker wants
// them, and whether the month chosen is among them.
QString heldMonthsText(const std::vector<Month> &held, Month chosen)
{
    if (held.empty())
        return QStringLiteral("Nenhuma lista importada ainda.");
    // Keeps the label short: with 15 months held, the latest 12 are listed and the text ends with
    // "e mais 3 anteriores".
    constexpr std::size_t kShown = 12;
    QStringList months;
    // Walks backwards, so held must be in ascending order for the latest to come first. The month
    // is padded to two digits, as in 03/2024.
    for (auto m = held.rbegin(); m != held.rend() && static_cast<std::size_t>(months.size()) < kShown; ++m)
        months << QStringLiteral("%1/%2").arg(m->month, 2, 10, QLatin1Char('0')).arg(m->year);
    QString text = QStringLiteral("Já importadas: ") + months.join(QStringLiteral(", "));
    if (held.size() > kShown)
        text += QStringLiteral(" e mais %1 anteriores").arg(held.size() - kShown);
    text += QLatin1Char('.');
    // Searches all of held, not just the months listed, so the notice also appears for a month
    // older than those shown.
    if (std::find(held.begin(), held.end(), chosen) != held.end())
        text += QStringLiteral("\nA de %1 já foi importada: importar a substitui, se você confirmar.")
                    .arg(QString::fromStdString(xadrelo::event::monthWords(chosen)));
    return text;
}

} // namespace

// One import: its thread, its progress dialog, and what it says at the end.
class ListImport : public QObject {
public:
    // Sets up the dialog, the signals and the clock before it starts the thread, as its last step.
    // Without a month, finding it is left to the import, which may end in MonthUnknown and so in
    // askMonth.
    ListImport(const QString &path, std::optional<Month> month, xadrelo::lists::WhenHeld whenHeld, QWidget *parent)
        : path_(path), month_(month), parent_(parent), shared_(std::make_shared<Shared>())
    {
        progress_ = new QProgressDialog(parent);
        progress_->setObjectName(QStringLiteral("ListImportProgress"));
        progress_->setWindowTitle(kTitle);
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setCancelButtonText(QStringLiteral("Cancelar"));
        // By default the dialog resets and hides itself when its value reaches the maximum. All
        // bytes can be read before the import has returned, so it stays until done deletes it.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumWidth(420);
        progress_->setRange(0, 100);
        // A list of a few players is in before the dialog would show.
        progress_->setMinimumDuration(400);
        progress_->setValue(0);
        showProgress();
        // Only raises the flag: the thread still has to unwind, and done runs afterwards as for
        // any other end.
        connect(progress_, &QProgressDialog::canceled, this, [this] { shared_->cancel = true; });

        // The database's path is taken here: the thread reads no environment.
        std::string listPath = path.toStdString();
        std::string databasePath = xadrelo::lists::RatingDatabase::defaultPath();
        // The lambda holds copies and a share of Shared, never this, so the thread touches no
        // widget and no member of ListImport.
        thread_ = QThread::create([shared = shared_, listPath, databasePath, month, whenHeld] {
            // Opening the database is inside the try too: an exception that left the thread's
            // function would end the program.
            try {
                xadrelo::lists::RatingDatabase database(databasePath);
                shared->summary = database.importList(
                    listPath, month,
                    [&shared](const xadrelo::lists::ImportProgress &p) {
                        // Throwing from the callback is the way to stop importList halfway;
                        // Cancelled then lands in the catch below like a real failure.
                        if (shared->cancel.load(std::memory_order_relaxed))
                            throw Cancelled{};
                        shared->players.store(p.players, std::memory_order_relaxed);
                        shared->bytesRead.store(p.bytesRead, std::memory_order_relaxed);
                        shared->bytesTotal.store(p.bytesTotal, std::memory_order_relaxed);
                    },
                    whenHeld);
            } catch (...) {
                // Carried to the window's thread, which says what it was.
                shared->failure = std::current_exception();
            }
        });
        // finished is emitted in the import's thread while this object lives in the window's, so
        // done is queued there and runs after summary or failure has been written.
        connect(thread_, &QThread::finished, this, &ListImport::done);
        // The label is polled ten times a second, so its cost does not depend on how often the
        // import reports.
        auto *ticks = new QTimer(this);
        connect(ticks, &QTimer::timeout, this, &ListImport::showProgress);
        ticks->start(100);
        clock_.start();
        thread_->start();
    }

    // Destroying a QThread that still runs is fatal, hence the cancel and the wait. The wait
    // blocks the window's thread until the next progress report throws and the import has unwound.
    // After done, or once the parent window is gone, progress_ is already null and its delete does
    // nothing.
    ~ListImport() override
    {
        if (thread_->isRunning()) {
            shared_->cancel = true;
            thread_->wait();
        }
        delete thread_;
        delete progress_;
    }
    ListImport(const ListImport &) = delete;
    ListImport &operator=(const ListImport &) = delete;

    void raise()
    {
        // Not visible covers the first 400 ms, before the dialog has decided to show: there is
        // nothing to raise then.
        if (progress_ != nullptr && progress_->isVisible()) {
            progress_->raise();
            progress_->activateWindow();
        }
    }

private:
    void showProgress()
    {
        // The parent window owns the dialog; if it was destroyed, the import goes on without a
        // display.
        if (progress_ == nullptr)
            return;
        // Once cancelled, the counts no longer matter and the label stays on this text until the
        // thread ends.
        if (shared_->cancel) {
            progress_->setLabelText(QStringLiteral("Cancelando…"));
            return;
        }
        const std::int64_t players = shared_->players.load(std::memory_order_relaxed);
        const std::uint64_t read = shared_->bytesRead.load(std::memory_order_relaxed);
        const std::uint64_t total = shared_->bytesTotal.load(std::memory_order_relaxed);
        // The bar counts bytes, not players: 512 of 2048 gives 25. The min keeps it at 100 if more
        // bytes are reported than the total.
        if (total > 0)
            progress_->setValue(static_cast<int>(std::min<std::uint64_t>(read, total) * 100 / total));
        const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
        progress_->setLabelText(
            QStringLiteral("Importando ") + QFileInfo(path_).fileName() + QStringLiteral("…\n") +
            locale.toString(static_cast<qlonglong>(players)) +
            (players == 1 ? QStringLiteral(" jogador lido · ") : QStringLiteral(" jogadores lidos · ")) +
            timeLeftText(clock_.elapsed(), read, total));
    }

    // Takes copies of the members it needs before it gives itself up, and uses nothing but those
    // afterwards. The running import must be cleared before any signal or box: a slot that starts
    // another import would otherwise just raise this one.
    void done()
    {
        delete progress_;
        ListImports &imports = ListImports::instance();
        const QPointer<QWidget> parent = parent_;
        const QString path = path_;
        const std::optional<Month> month = month_;
        const std::shared_ptr<Shared> shared = shared_;
        imports.ended(this); // this is gone from here on
        if (shared->summary) {
            const xadrelo::lists::ImportSummary &summary = *shared->summary;
            // Emitted on success alone, for whoever must reread the lists. finished comes last,
            // after imported or after the handling of a failure below.
            emit imports.imported();
            const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
            say(parent, QMessageBox::Information,
                QStringLiteral("Lista FIDE de ") + QString::fromStdString(xadrelo::event::monthWords(summary.month)) +
                    QStringLiteral(" importada: ") + locale.toString(static_cast<qlonglong>(summary.players)) +
                    (summary.players == 1 ? QStringLiteral(" jogador.") : QStringLiteral(" jogadores.")));
            emit imports.finished();
            return;
        }
        // The words are xadrelo-calc --import-list's, without its name.
        try {
            // Reached without a summary, so the thread's catch has stored an exception. A cancel
            // gets no message, since the user asked for it. askReplace and askMonth return as soon
            // as their window is shown, so the finished below ends this import, not the question;
            // an answer starts another import with its own finished.
            std::rethrow_exception(shared->failure);
        } catch (const Cancelled &) {
        } catch (const xadrelo::lists::MonthHeld &e) {
            askReplace(parent, path, month, e);
        } catch (const xadrelo::lists::MonthUnknown &e) {
            askMonth(parent, path, QString::fromUtf8(e.what()));
        } catch (const xadrelo::lists::ListError &e) {
            say(parent, QMessageBox::Warning,
                QString::fromStdString(xadrelo::lists::refusalText(path.toStdString(), e)));
        } catch (const xadrelo::fault::Fault &e) {
            say(parent, QMessageBox::Warning, QString::fromStdString(e.message()));
        }
        emit imports.finished();
    }

public:
    // A box over the window that asked, which leaves the windows free
    // meanwhile.
    static void say(QWidget *parent, QMessageBox::Icon icon, const QString &text)
    {
        auto *box = new QMessageBox(icon, kTitle, text, QMessageBox::Ok, parent);
        box->setObjectName(QStringLiteral("ListImportMessage"));
        box->setTextFormat(Qt::PlainText); // a path may hold '<'
        // The box is shown, not run, so nobody is left to delete it: it deletes itself when
        // closed. The same holds for the other boxes and dialogs here.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        box->show();
    }

    // A month the database holds: replaced only when the user says so,
    // Cancelar the default, so that an Enter loses no list.
    static void askReplace(QWidget *parent, const QString &path, std::optional<Month> month,
                           const xadrelo::lists::MonthHeld &held)
    {
        const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
        auto *box = new QMessageBox(
            QMessageBox::Question, kTitle,
            QStringLiteral("A lista FIDE de ") + QString::fromStdString(xadrelo::event::monthWords(held.month())) +
                QStringLiteral(" já foi importada: ") + locale.toString(static_cast<qlonglong>(held.players())) +
                (held.players() == 1 ? QStringLiteral(" jogador") : QStringLiteral(" jogadores")) +
                QStringLiteral(".\nSubstituí-la pela de ") + QFileInfo(path).fileName() + QStringLiteral("?"),
            QMessageBox::NoButton, parent);
        box->setObjectName(QStringLiteral("ListReplaceQuestion"));
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        QPushButton *replace = box->addButton(QStringLiteral("&Substituir"), QMessageBox::DestructiveRole);
        replace->setObjectName(QStringLiteral("ReplaceButton"));
        QPushButton *cancel = box->addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
        cancel->setObjectName(QStringLiteral("CancelButton"));
        // Escape and closing the box count as Cancelar too.
        box->setDefaultButton(cancel);
        box->setEscapeButton(cancel);
        const QPointer<QWidget> owner = parent;
        // The month passed on is the one the first import was given, possibly none, not
        // held.month(): the second run finds its month the same way and differs only in
        // WhenHeld::Replace. Any other button does nothing and the held list stays.
        connect(box, &QMessageBox::buttonClicked, box, [owner, path, month, replace](QAbstractButton *clicked) {
            if (clicked == replace)
                ListImports::instance().import(path, owner, month, xadrelo::lists::WhenHeld::Replace);
        });
        box->show();
    }

    // The month of a list whose file does not say it: the picker starts on
    // the month its name suggests, else the one after the latest held, and
    // says which months are held. The import starts again with it.
    static void askMonth(QWidget *parent, const QString &path, const QString &why)
    {
        // Stays empty if the database cannot be read; the suggestion then rests on the file name
        // alone, and heldWords carries the error to the label.
        std::vector<Month> held;
        QString heldWords;
        try {
            const xadrelo::lists::RatingDatabase database(xadrelo::lists::RatingDatabase::defaultPath());
            held = database.months();
        } catch (const xadrelo::lists::DatabaseError &e) {
            heldWords = QString::fromStdString(e.message()); // the import will say it again
        }
        const std::optional<Month> suggested = suggestedListMonth(QFileInfo(path).fileName(), held);
        auto *dialog = new QDialog(parent);
        dialog->setObjectName(QStringLiteral("ListMonthDialog"));
        dialog->setWindowTitle(QStringLiteral("Mês da lista FIDE"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        auto *text = new QLabel(QFileInfo(path).fileName() + QStringLiteral(": ") + why +
                                    (suggested ? QStringLiteral(".\nDe que mês é a lista?")
                                               : QStringLiteral(".\nNem o nome do arquivo nem as listas importadas "
                                                                "sugerem um mês: de que mês é a lista?")),
                                dialog);
        text->setTextFormat(Qt::PlainText);
        // The last resort, with no hint in the name and no list held, is the current month.
        const Month start = suggested.value_or(xadrelo::lists::currentMonth());
        // Only month and year can be edited; the day is 1 so that the date is valid in every month
        // and fits the range's limits, which are first days too.
        auto *month = new QDateEdit(QDate(start.year, start.month, 1), dialog);
        month->setObjectName(QStringLiteral("ListMonth"));
        month->setDisplayFormat(QStringLiteral("MM/yyyy"));
        month->setAccessibleName(QStringLiteral("Mês da lista"));
        // The months a list can be of, as xadrelo-calc --month takes them.
        const Month next = xadrelo::lists::nextMonth(xadrelo::lists::currentMonth());
        // Setting the range also moves a date outside it to the nearest limit, so a suggestion
        // beyond next month starts on next month. The label is filled after this, from the date as
        // corrected.
        month->setDateRange(QDate(xadrelo::lists::kFirstList.year, xadrelo::lists::kFirstList.month, 1),
                            QDate(next.year, next.month, 1));
        text->setBuddy(month);
        auto *heldLabel = new QLabel(dialog);
        heldLabel->setObjectName(QStringLiteral("HeldMonths"));
        heldLabel->setTextFormat(Qt::PlainText);
        heldLabel->setWordWrap(true);
        // Captures by value because it runs on later date changes, when this function's locals are
        // gone. A database error replaces the list of months whatever date is picked.
        const auto showHeld = [heldLabel, held, heldWords](const QDate &date) {
            if (!heldWords.isEmpty()) {
                heldLabel->setText(heldWords);
                return;
            }
            heldLabel->setText(heldMonthsText(held, Month{date.year(), date.month()}));
        };
        showHeld(month->date());
        connect(month, &QDateEdit::dateChanged, heldLabel, showHeld);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Importar"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
        auto *layout = new QVBoxLayout(dialog);
        layout->addWidget(text);
        layout->addWidget(month);
        layout->addWidget(heldLabel);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        const QPointer<QWidget> owner = parent;
        // The date is read when the user accepts, not when the dialog opens. The picker belongs to
        // the dialog, which is still alive while it emits accepted.
        connect(dialog, &QDialog::accepted, dialog, [owner, path, month] {
            const QDate date = month->date();
            ListImports::instance().import(path, owner, Month{date.year(), date.month()});
        });
        dialog->show();
        month->setFocus();
    }

private:
    QString path_;
    // Kept so that a replacement can be started with the same request.
    std::optional<Month> month_;
    // Becomes null if the window is destroyed during the import; the final message then has no
    // parent and is modal to the application.
    QPointer<QWidget> parent_;
    std::shared_ptr<Shared> shared_;
    QPointer<QProgressDialog> progress_; // gone with its window
    // Has no parent, so the destructor deletes it.
    QThread *thread_ = nullptr;
    QElapsedTimer clock_;
};

ListImports &ListImports::instance()
{
    static ListImports *imports = new ListImports; // lives as long as the application
    return *imports;
}

// A child of the application object, which must therefore exist before the first call of
// instance().
ListImports::ListImports() : QObject(QCoreApplication::instance())
{
    // A quit while a list is read cancels it: the database stays as it was.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // Blocks the quit until the thread has stopped. Clearing the pointer keeps the destructor
        // from deleting the import a second time.
        delete current_;
        current_ = nullptr;
    });
}

ListImports::~ListImports()
{
    delete current_;
}

void ListImports::askAndImport(QWidget *parent)
{
    // Checked before a file is asked for, so the user does not choose one that could not be
    // imported now.
    if (current_ != nullptr) {
        current_->raise();
        return;
    }
    auto *dialog = new QFileDialog(parent, kTitle, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                   QStringLiteral("Listas FIDE (*.zip *.txt *.xml *.ZIP *.TXT *.XML);;"
                                                  "Todos os arquivos (*)"));
    dialog->setObjectName(QStringLiteral("ListFileDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    const QPointer<QWidget> owner = parent;
    // The file dialog gives neither a month nor a choice about replacing; both are settled after a
    // first attempt, if they are needed.
    connect(dialog, &QFileDialog::fileSelected, this, [this, owner](const QString &path) { import(path, owner); });
    dialog->show();
}

// The one way in for a chosen file, a confirmed replacement and a month given by hand, so the
// check for a running import covers all three.
void ListImports::import(const QString &path, QWidget *parent, std::optional<xadrelo::lists::Month> month,
                         xadrelo::lists::WhenHeld whenHeld)
{
    if (current_ != nullptr) {
        current_->raise();
        return;
    }
    // Another program's import holds the database: said now, not once the
    // import has waited for it behind a progress at 0 %.
    try {
        // A temporary that is gone at the end of the statement, before the import's thread opens
        // the database for itself.
        xadrelo::lists::RatingDatabase(xadrelo::lists::RatingDatabase::defaultPath()).checkNoImportRunning();
    } catch (const xadrelo::lists::DatabaseError &e) {
        ListImport::say(parent, QMessageBox::Warning, QString::fromStdString(e.message()));
        // As an import's end is told: from the event loop, once this returned.
        QMetaObject::invokeMethod(this, &ListImports::finished, Qt::QueuedConnection);
        return;
    }
    // The thread already runs when the constructor returns, but done reaches this thread through
    // the event loop, so current_ is set before ended can compare it.
    current_ = new ListImport(path, month, whenHeld, parent);
}

// A month found in the file name wins over the database. Otherwise held must be in ascending
// order, since back() is taken as the latest: with lists up to 05/2024 the suggestion is 06/2024.
// Nothing held and no hint gives no month, and the caller chooses a start.
std::optional<Month> suggestedListMonth(const QString &fileName, const std::vector<Month> &held)
{
    if (const std::optional<Month> named = xadrelo::lists::hintsOfName(fileName.toStdString()).month)
        return named;
    if (!held.empty())
        return xadrelo::lists::nextMonth(held.back());
    return std::nullopt;
}

// Called from the import's own done, so the object cannot be deleted on the spot: deleteLater
// waits until control is back in the event loop. The comparison leaves current_ alone if it points
// to another import.
void ListImports::ended(ListImport *import)
{
    if (import == current_)
        current_ = nullptr;
    import->deleteLater();
}

QPushButton *makeListImportButton(QWidget *window)
{
    auto *button = new QPushButton(QStringLiteral("I&mportar lista FIDE…"), window);
    button->setObjectName(QStringLiteral("ImportListButton"));
    button->setToolTip(QStringLiteral("Uma lista de rating da FIDE (zip, TXT ou XML) para o banco de dados das "
                                      "listas (Ctrl+L)"));
    // Shared by the button and the shortcut. The window is the context of both connections, so a
    // queued click is dropped if the window goes first.
    const auto ask = [window] { ListImports::instance().askAndImport(window); };
    // Queued, so that a failure reaches the application's error box from the
    // event loop, never through Qt's own code.
    QObject::connect(button, &QPushButton::clicked, window, ask, Qt::QueuedConnection);
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), window);
    QObject::connect(shortcut, &QShortcut::activated, window, ask, Qt::QueuedConnection);
    return button;
}

} // namespace xadrelo::ui
