#pragma once

// Completion of a player's name from the latest imported FIDE list: after
// three characters typed into a name field, a popup of the players found
// (name, standard rating, federation, title, birth year, FIDE ID). Down and
// Up move through it, Return chooses, Escape closes it and leaves the text as
// typed, Ctrl+I opens the highlighted player's card, or the chosen one's
// while the field still holds his name. Choosing writes the name as the list
// has it and the player's standard rating into the rating field (empty when
// unrated); once the name is edited away from his, that rating goes with
// it, unless the user has typed a rating of his own meanwhile. The popup is a window of its own
// that never takes the keyboard from the field, so the field keeps its
// place, its tab order and its keys; it is made the first time it shows.

#include "window/player_lookup.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QPointer>
#include <QTreeView>

#include <optional>

class QLineEdit;

namespace xadrelo::ui {

// The players found for the text typed, as the popup shows them.
class CompletionModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setPlayers(std::vector<LookedUpPlayer> players);
    const std::vector<LookedUpPlayer> &players() const { return players_; }

private:
    std::vector<LookedUpPlayer> players_;
};

class PlayerCompleter : public QObject {
    Q_OBJECT

public:
    static constexpr int kMinimumCharacters = 3;
    static constexpr std::size_t kMostPlayers = 10;

    // Completes name, filling rating; until a lookup is set it does nothing.
    PlayerCompleter(QLineEdit *name, QLineEdit *rating);
    ~PlayerCompleter() override;

    // Asked at each change the user makes to the name, from the event loop.
    // A fault it reports is raised once, as an error the application shows;
    // the completion then stays off.
    void setLookup(PlayerLookup lookup) { lookup_ = std::move(lookup); }
    // Opens a player's card on Ctrl+I, from the event loop, so that a fault
    // it raises reaches the application's error box.
    void setCardOpener(PlayerCardOpener opener) { cardOpener_ = std::move(opener); }

    // The popup, while it is made; the tests read it.
    QTreeView *popup() const { return popup_; }
    bool popupVisible() const;
    // The player highlighted in the popup, if any.
    const LookedUpPlayer *highlighted() const;
    // The player last chosen, while the name field holds his name.
    const LookedUpPlayer *chosen() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited();
    void complete();
    void makePopup();
    void showPopup();
    void hidePopup();
    void move(int step);
    void choose(int row);
    void nameEdited();
    void openCard(const LookedUpPlayer &player);

    QLineEdit *name_;
    QLineEdit *rating_;
    PlayerLookup lookup_;
    PlayerCardOpener cardOpener_;
    CompletionModel model_;
    QPointer<QTreeView> popup_;
    std::optional<LookedUpPlayer> chosen_;
    // The rating the choice wrote, while it stands as written: a rating the
    // user typed is his, and no later edit of the name takes it away.
    std::optional<QString> filledRating_;
    bool pending_ = false;
    bool failed_ = false;
};

} // namespace xadrelo::ui
