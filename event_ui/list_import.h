#pragma once

// "Importar lista FIDE…" (Ctrl+L), from the event window and the rating
// window: the file asked for, the list read into the database at its
// default path on a thread of its own behind a progress dialog that can
// cancel it, the month asked for when the file does not say it, and the
// windows told once the list is in. It lives in the event windows' module,
// with the lists' library.

#include "lists/listed_player.h"
#include "lists/rating_database.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QWidget;

namespace xadrelo::ui {

class ListImport;

// The program's imports: one at a time.
class ListImports : public QObject {
    Q_OBJECT

public:
    static ListImports &instance();

    // Asks for a list file over parent, then imports it.
    void askAndImport(QWidget *parent);
    // Imports the list at path over parent: month as RatingDatabase::importList
    // takes it; when neither it nor the file says the month, the user is
    // asked. A month the database holds is replaced only when the user says
    // so (Substituir), or with whenHeld Replace. While an import runs, its
    // progress is brought up instead; while another program's runs, that is
    // said at once.
    void import(const QString &path, QWidget *parent, std::optional<xadrelo::lists::Month> month = std::nullopt,
                xadrelo::lists::WhenHeld whenHeld = xadrelo::lists::WhenHeld::Refuse);
    bool running() const { return current_ != nullptr; }

signals:
    // A list is in the database: the list in force may have changed.
    void imported();
    // An import ended, whatever became of it, and said so (its box, if any,
    // is up).
    void finished();

private:
    ListImports();
    ~ListImports() override;
    void ended(ListImport *import);

    ListImport *current_ = nullptr;
    friend class ListImport;
};

// The month the picker starts on for a list whose file does not say it: the
// one its name suggests, else the month after the latest held; nullopt with
// neither, so that the picker says it has no hint.
std::optional<xadrelo::lists::Month> suggestedListMonth(const QString &fileName,
                                                        const std::vector<xadrelo::lists::Month> &held);

// The button "Importar lista FIDE…" for a window whose layout has room for
// it, with the window's Ctrl+L.
QPushButton *makeListImportButton(QWidget *window);

} // namespace xadrelo::ui
