#include "window/player_completer.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <stdexcept>

namespace xadrelo::ui {

namespace {

// Namesakes at one rating differ only in what follows it: the birth year and
// the ID tell them apart, where a federation may not.
enum Column { Name, Standard, Federation, Title, Birth, Id, Columns };

} // namespace

int CompletionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(players_.size());
}

int CompletionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant CompletionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LookedUpPlayer &p = players_[static_cast<std::size_t>(index.row())];
    const bool number = index.column() == Standard || index.column() == Birth || index.column() == Id;
    if (role == Qt::TextAlignmentRole && number)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return p.name;
    case Federation:
        return p.federation;
    case Title:
        return p.title;
    case Standard:
        if (p.standard)
            return QString::number(*p.standard);
        return role == Qt::AccessibleTextRole ? QStringLiteral("sem rating") : QString();
    case Birth:
        if (p.birthYear)
            return QString::number(*p.birthYear);
        return role == Qt::AccessibleTextRole ? QStringLiteral("nascimento não dito") : QString();
    case Id:
        return QString::number(p.fideId);
    default:
        return {};
    }
}

QVariant CompletionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const kTitles[Columns] = {"Nome", "Rating", "Fed.", "Título", "Nasc.", "ID FIDE"};
    return section >= 0 && section < Columns ? QString::fromUtf8(kTitles[section]) : QVariant();
}

void CompletionModel::setPlayers(std::vector<LookedUpPlayer> players)
{
    beginResetModel();
    players_ = std::move(players);
    endResetModel();
}

PlayerCompleter::PlayerCompleter(QLineEdit *name, QLineEdit *rating) : QObject(name), name_(name), rating_(rating)
{
    connect(name_, &QLineEdit::textEdited, this, &PlayerCompleter::nameEdited);
    // Any other text, typed or set by the window, is no longer the choice's.
    connect(rating_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (filledRating_ && text != *filledRating_)
            filledRating_.reset();
    });
    name_->installEventFilter(this);
}

PlayerCompleter::~PlayerCompleter()
{
    delete popup_.data();
}

bool PlayerCompleter::popupVisible() const
{
    return popup_ != nullptr && popup_->isVisible();
}

const LookedUpPlayer *PlayerCompleter::highlighted() const
{
    if (!popupVisible() || !popup_->currentIndex().isValid())
        return nullptr;
    return &model_.players()[static_cast<std::size_t>(popup_->currentIndex().row())];
}

const LookedUpPlayer *PlayerCompleter::chosen() const
{
    return chosen_ && name_->text() == chosen_->name ? &*chosen_ : nullptr;
}

void PlayerCompleter::nameEdited()
{
    if (chosen_ && name_->text() != chosen_->name) {
        // Beside another name, the chosen player's rating would be taken for
        // that one's. Only while it stands as the choice wrote it: a rating
        // typed since is the user's.
        if (filledRating_)
            rating_->clear();
        chosen_.reset();
        filledRating_.reset();
    }
    textEdited();
}

void PlayerCompleter::textEdited()
{
    if (!lookup_ || failed_ || pending_)
        return;
    // From the event loop: the keys of a paste or a quick typist make one
    // lookup, and a fault reaches the application's error box.
    pending_ = true;
    QMetaObject::invokeMethod(this, &PlayerCompleter::complete, Qt::QueuedConnection);
}

void PlayerCompleter::complete()
{
    pending_ = false;
    const QString text = name_->text().trimmed();
    if (text.size() < kMinimumCharacters || !name_->hasFocus()) {
        hidePopup();
        return;
    }
    // Failed until it answers: a lookup that raises (the module missing)
    // or reports a fault (a damaged database) speaks once, not at every key.
    failed_ = true;
    PlayerLookupAnswer answer = lookup_(text, kMostPlayers);
    if (!answer.fault.isEmpty()) {
        hidePopup();
        throw std::runtime_error(answer.fault.toStdString());
    }
    failed_ = false;
    if (answer.players.empty()) {
        hidePopup();
        return;
    }
    model_.setPlayers(std::move(answer.players));
    showPopup();
}

void PlayerCompleter::makePopup()
{
    if (popup_ != nullptr)
        return;
    // A window of its own over the form, which never takes the keyboard:
    // the name field keeps it, and its filter below steers the popup. A tool
    // tip's kind of window is the one no platform activates when it shows
    // (a popup would grab the keyboard, a tool window may be activated).
    popup_ = new QTreeView(name_->window());
    popup_->setObjectName(QStringLiteral("PlayerCompletion"));
    popup_->setAccessibleName(QStringLiteral("Jogadores da lista FIDE"));
    popup_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    popup_->setAttribute(Qt::WA_ShowWithoutActivating);
    popup_->setFocusPolicy(Qt::NoFocus);
    popup_->setModel(&model_);
    popup_->setRootIsDecorated(false);
    popup_->setUniformRowHeights(true);
    popup_->setAllColumnsShowFocus(true);
    popup_->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup_->setSelectionMode(QAbstractItemView::SingleSelection);
    popup_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    popup_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup_->header()->setStretchLastSection(false);
    popup_->header()->setSectionsMovable(false);
    connect(popup_, &QTreeView::clicked, this, [this](const QModelIndex &index) { choose(index.row()); });
    name_->window()->installEventFilter(this);
}

void PlayerCompleter::showPopup()
{
    makePopup();
    popup_->setCurrentIndex({});
    popup_->clearSelection();
    const int rows = model_.rowCount();
    const int height = 2 * popup_->frameWidth() + popup_->header()->sizeHint().height() +
                       rows * std::max(1, popup_->sizeHintForRow(0));
    // The columns fit the rows the view shows: every row, once it is tall
    // enough.
    popup_->resize(popup_->width(), height);
    // A character to spare: the style's margins are not all in the hint,
    // and a name cut short is the one thing the popup must not do.
    for (int column = 0; column < Columns; ++column) {
        popup_->resizeColumnToContents(column);
        popup_->setColumnWidth(column, popup_->columnWidth(column) + popup_->fontMetrics().averageCharWidth());
    }
    int width = 2 * popup_->frameWidth();
    for (int column = 0; column < Columns; ++column)
        width += popup_->columnWidth(column);
    QPoint at = name_->mapToGlobal(QPoint(0, name_->height()));
    // On the screen, above the field when there is no room below it.
    if (const QScreen *screen = name_->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + height > area.bottom() + 1)
            at.setY(name_->mapToGlobal(QPoint(0, 0)).y() - height);
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - width)));
    }
    popup_->setGeometry(QRect(at, QSize(width, height)));
    popup_->show();
    popup_->raise();
}

void PlayerCompleter::hidePopup()
{
    if (popup_ != nullptr)
        popup_->hide();
}

void PlayerCompleter::move(int step)
{
    const int rows = model_.rowCount();
    const QModelIndex current = popup_->currentIndex();
    const int row = !current.isValid() ? (step > 0 ? 0 : rows - 1) : std::clamp(current.row() + step, 0, rows - 1);
    popup_->setCurrentIndex(model_.index(row, 0));
}

void PlayerCompleter::choose(int row)
{
    if (row < 0 || row >= model_.rowCount())
        return;
    const LookedUpPlayer player = model_.players()[static_cast<std::size_t>(row)];
    hidePopup();
    // setText: no textEdited, so no lookup of the chosen name.
    name_->setText(player.name);
    rating_->setText(player.standard ? QString::number(*player.standard) : QString());
    chosen_ = player;
    filledRating_ = rating_->text();
}

void PlayerCompleter::openCard(const LookedUpPlayer &player)
{
    QMetaObject::invokeMethod(
        this, [this, id = player.fideId] { cardOpener_(id, name_->window()); }, Qt::QueuedConnection);
}

bool PlayerCompleter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == name_ && event->type() == QEvent::KeyPress && cardOpener_) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The highlighted player; else, the popup closed or nobody
        // highlighted, the one chosen, whose name the field still holds.
        const LookedUpPlayer *player = highlighted() != nullptr ? highlighted() : chosen();
        if (key->key() == Qt::Key_I && key->modifiers() == Qt::ControlModifier && player != nullptr) {
            openCard(*player);
            return true;
        }
    }
    if (!popupVisible())
        return QObject::eventFilter(watched, event);
    if (watched == name_) {
        if (event->type() == QEvent::FocusOut) {
            hidePopup();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Down:
                move(1);
                return true;
            case Qt::Key_Up:
                move(-1);
                return true;
            case Qt::Key_Escape:
                hidePopup();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (popup_->currentIndex().isValid()) {
                    choose(popup_->currentIndex().row());
                    return true;
                }
                hidePopup();
                break;
            default:
                break;
            }
        }
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Hide) {
        // The form moved or went away: the popup would be left behind.
        hidePopup();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace xadrelo::ui
