#pragma once

#include "event/event_ratings.h"
#include "event/title_norms.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QThread;
class QWidget;

namespace xadrelo::ui {

class EventSortFilterModel;
class EventTableModel;

// Every player's title norms, counted once for the whole event.
struct NormResults {
    // A copy of the window's ratings: the count runs beside the window,
    // which may change its own meanwhile (a K, a list) and then counts again.
    std::shared_ptr<const xadrelo::event::EventRatings> ratings;
    std::unique_ptr<xadrelo::event::TitleNorms> norms;
    std::vector<std::vector<xadrelo::event::NormCheck>> checks; // per player, those of normsFor
    std::vector<std::string> texts;                             // event::normsCellText
    std::vector<bool> inReach;                                  // event::normInReach
};

// Counts them on ratings, which the results keep; the plain work the
// thread runs. nullptr when stop was set meanwhile (a newer count, or the
// window closing, wants no more of it).
std::unique_ptr<NormResults> countNorms(std::shared_ptr<const xadrelo::event::EventRatings> ratings,
                                        xadrelo::event::NormExemption exemption,
                                        const std::atomic<bool> *stop = nullptr);

// The event window's title norms: the "Normas" column filled by a count in
// a thread of its own (thousands of players take most of a second, which
// the window must not freeze for), the "Só normas" filter, the exemption
// that counts again, and Ctrl+N, the certificate of the current player.
class EventNorms : public QObject {
    Q_OBJECT

public:
    // Starts counting at once. All must outlive this (the window owns it,
    // and ends it before its event); the controls are children of window.
    EventNorms(const xadrelo::event::EventRatings &ratings, EventTableModel &table, EventSortFilterModel &view,
               QWidget *window);
    // Waits for a count under way: it reads the window's event.
    ~EventNorms() override;

    QCheckBox *onlyNorms() const { return onlyNorms_; }
    QComboBox *exemption() const { return exemption_; }
    QAction *certificateAction() const { return certificateAction_; }

    // Counts again (another list, another exemption); the column is empty
    // meanwhile.
    void recount();
    bool counted() const { return results_ != nullptr; }
    // The count's results, waiting for one under way.
    const NormResults &results();

    // The certificate of a player (index in the event), one norm per page
    // of its choice; nothing for a player checked for none.
    void openCertificate(int player);
    // The action's words follow the current player.
    void setCurrentPlayer(int player);

signals:
    // A count reached the column.
    void normsCounted();

private:
    void startCount();
    void countFinished(std::uint64_t generation);
    void waitForCount();

    const xadrelo::event::EventRatings *ratings_;
    EventTableModel *table_;
    EventSortFilterModel *view_;
    QWidget *window_;
    QCheckBox *onlyNorms_;
    QComboBox *exemption_;
    QAction *certificateAction_;

    std::unique_ptr<NormResults> results_;
    // The count under way: its thread and the results it writes.
    QPointer<QThread> thread_;
    std::shared_ptr<std::unique_ptr<NormResults>> pending_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::uint64_t generation_ = 0;
    int currentPlayer_ = -1;
};

} // namespace xadrelo::ui
