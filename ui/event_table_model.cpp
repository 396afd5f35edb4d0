/*
 * Puts an event's players and their rating figures into a table for views and reports, one row per
 * player. The constructor copies the player texts into parallel vectors, with their search and
 * collation forms, while the figures are read from the ratings object at each call, so that object
 * must outlive the model. Numbers start in cellNumber, which cellText formats and data hands out
 * by role, sorting included. An edited K goes the other way: setData or setEveryoneK stores it in
 * the ratings object and then announces the FIDE columns as changed, so that views read them
 * again.
 */
#include "ui/event_table_model.h"

#include "arith/fide_rating.h"

#include <QCollator>
#include <QLocale>

using xadrelo::event::PlayerFigures;

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A figure as the library writes it, with the decimal separator asked for.
QString withDecimalPoint(const std::string &text, QChar decimalPoint)
{
    QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (decimalPoint != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), decimalPoint);
    return s;
}

// An absent value becomes an empty cell, not a 0.
QString number(const std::optional<std::int64_t> &value)
{
    return value ? QString::number(*value) : QString();
}

// Zero takes no sign: 5 gives "+5", 0 gives "0" and -3 gives "-3".
QString signedNumber(std::int64_t value)
{
    return value > 0 ? QLatin1Char('+') + QString::number(value) : QString::number(value);
}

struct ColumnInfo {
    const char16_t *title;   // on screen, on two lines where the rule must be told apart
    const char16_t *oneLine; // in files
    const char16_t *tooltip;
    bool numeric;
};

// Indexed by the numeric value of EventColumn, so the rows must stay in the enum's order. A row
// without a tooltip holds an empty string, never a null pointer, because headerData reads its
// first character.
constexpr ColumnInfo kColumns[kEventColumns] = {
    {u"Nº", u"Nº", u"Número inicial", true},
    {u"Nome", u"Nome", u"", false},
    {u"Título", u"Título", u"", false},
    {u"Fed.", u"Fed.", u"Federação", false},
    {u"Rating", u"Rating", u"Rating antes do torneio", true},
    {u"Partidas", u"Partidas", u"Partidas jogadas contra adversários com rating", true},
    {u"Pontos", u"Pontos", u"Pontos nas partidas contadas", true},
    {u"Desempenho", u"Desempenho", u"Rating de desempenho: média dos adversários + dp(p)", true},
    {u"Novo rating\nadv. médio", u"Novo rating (adv. médio)", u"Novo rating pelo método do adversário médio", true},
    {u"Variação\nadv. médio", u"Variação (adv. médio)", u"Variação pelo método do adversário médio", true},
    {u"K\nFIDE", u"K (FIDE)", u"K da regra atual da FIDE; F2 ou duplo clique para mudar", true},
    {u"Variação\nFIDE", u"Variação (FIDE)", u"Variação pela regra atual da FIDE, partida a partida", true},
    {u"Novo rating\nFIDE", u"Novo rating (FIDE)", u"Novo rating pela regra atual da FIDE", true},
    {u"Rating\ninicial", u"Rating inicial", u"Rating inicial estimado para jogador sem rating", true},
};

const ColumnInfo &info(EventColumn column)
{
    return kColumns[static_cast<int>(column)];
}

// Explains the K in use. The asked value appears only when the K was limited, and may be absent
// even then.
QString kReasonText(const PlayerFigures &p, std::optional<std::int32_t> asked)
{
    switch (p.fideKReason) {
    case xadrelo::FideKReason::Junior:
        return QStringLiteral("júnior com rating abaixo de 2300");
    case xadrelo::FideKReason::Given:
        return QStringLiteral("dado pelo usuário");
    case xadrelo::FideKReason::Limited:
        return asked ? QStringLiteral("limitado: partidas x K até 700 (pedido: %1)").arg(*asked)
                     : QStringLiteral("limitado: partidas x K até 700");
    case xadrelo::FideKReason::Rating:
        break;
    }
    // The K alone picks the text here: 20 gives the first, any other value the second.
    return p.fideK == 20 ? QStringLiteral("rating abaixo de 2400") : QStringLiteral("rating 2400 ou mais");
}

} // namespace

// The vectors grow together, one entry per player, so a row number is also the player's index in
// the event and in the ratings. The texts and the row count are fixed from here on; a player added
// to the event later would not appear.
EventTableModel::EventTableModel(xadrelo::event::EventRatings &ratings, QObject *parent)
    : QAbstractTableModel(parent), ratings_(&ratings)
{
    // Sort keys compare properly only when made by collators set up alike, so one collator makes
    // them all. They follow Brazilian alphabetical order and ignore case.
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto &players = ratings.event().players;
    for (const xadrelo::trf::Player &player : players) {
        names_.push_back(fromUtf8(player.name));
        titles_.push_back(fromUtf8(player.title));
        federations_.push_back(fromUtf8(player.federation));
        folded_.push_back(foldedForSearch(names_.back()));
        nameKeys_.push_back(collator.sortKey(names_.back()));
        titleKeys_.push_back(collator.sortKey(titles_.back()));
        federationKeys_.push_back(collator.sortKey(federations_.back()));
    }
}

// A cell has no children in a flat table, so a valid parent gives 0, here and in columnCount.
int EventTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

int EventTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kEventColumns;
}

QString EventTableModel::columnTitle(EventColumn column)
{
    return QString::fromUtf16(info(column).oneLine);
}

bool EventTableModel::numeric(EventColumn column)
{
    return info(column).numeric;
}

// The raw value behind a numeric cell, in the unit that sorts it rather than the one shown. No
// value means a blank cell; text columns have none.
std::optional<std::int64_t> EventTableModel::cellNumber(int row, EventColumn column) const
{
    const auto r = static_cast<std::size_t>(row);
    const xadrelo::trf::Player &player = ratings_->event().players[r];
    const PlayerFigures &p = ratings_->figures(r);
    switch (column) {
    case EventColumn::Number:
        return player.startingRank;
    case EventColumn::Rating:
        // A stored rating of 0 means unrated and shows as blank.
        return player.rating != 0 ? std::optional<std::int64_t>(player.rating) : std::nullopt;
    case EventColumn::Games:
        return p.games;
    case EventColumn::Points:
        return p.halves; // in halves: the order is the same
    case EventColumn::Performance:
        return p.performance.performance;
    case EventColumn::NewRating:
        return p.average ? std::optional(p.average->newRatingValue()) : std::nullopt;
    case EventColumn::Change:
        // Derived from the new rating: 1850 before and 1862 after give 12. Without an average
        // there is no change, which differs from a change of 0.
        return p.average ? std::optional(p.average->newRatingValue() - player.rating) : std::nullopt;
    case EventColumn::FideK:
        return p.fideRated ? std::optional<std::int64_t>(p.fideK) : std::nullopt;
    case EventColumn::FideChange:
        // In hundredths of a point, so 1250 stands for 12.5; cellText has its own case to format
        // it.
        return p.fide ? std::optional(p.fide->change) : std::nullopt;
    case EventColumn::FideNewRating:
        return p.fide ? std::optional(p.fide->newRating) : std::nullopt;
    case EventColumn::FirstRating:
        return p.performance.firstRating;
    case EventColumn::Name:
    case EventColumn::Title:
    case EventColumn::Federation:
    case EventColumn::Count:
        break;
    }
    return std::nullopt;
}

// Points and the two changes need their own formatting: 9 halves must read as 4.5, not 9. Other
// numeric columns are whole numbers and take the default.
QString EventTableModel::cellText(int row, EventColumn column, QChar decimalPoint) const
{
    const auto r = static_cast<std::size_t>(row);
    const PlayerFigures &p = ratings_->figures(r);
    switch (column) {
    case EventColumn::Name:
        return names_[r];
    case EventColumn::Title:
        return titles_[r];
    case EventColumn::Federation:
        return federations_[r];
    case EventColumn::Points:
        return withDecimalPoint(xadrelo::halfPointsText(p.halves), decimalPoint);
    case EventColumn::Change:
        // The dereference relies on cellNumber giving a value for this column whenever p.average
        // is set, so the two conditions must stay the same.
        return p.average ? signedNumber(*cellNumber(row, column)) : QString();
    case EventColumn::FideChange:
        return p.fide ? withDecimalPoint(xadrelo::signedHundredthsText(p.fide->change), decimalPoint) : QString();
    default:
        return number(cellNumber(row, column));
    }
}

// A column other than title or federation falls back to the name, so callers should ask for text
// columns only. The reference stays valid as long as the model, since the keys are not touched
// after construction.
const QCollatorSortKey &EventTableModel::textKey(int row, EventColumn column) const
{
    const auto r = static_cast<std::size_t>(row);
    return column == EventColumn::Title        ? titleKeys_[r]
           : column == EventColumn::Federation ? federationKeys_[r]
                                               : nameKeys_[r];
}

// Chooses the column as textKey does, fallback included; a new text column must be added to both.
bool EventTableModel::textEmpty(int row, EventColumn column) const
{
    const auto r = static_cast<std::size_t>(row);
    return (column == EventColumn::Title        ? titles_[r]
            : column == EventColumn::Federation ? federations_[r]
                                                : names_[r])
        .isEmpty();
}

// Decomposition splits an accented letter into its base and a combining mark, and dropping the
// marks leaves the base: "José" becomes "jose". Text to be searched for must pass through here
// too, or it will not match the stored names.
QString EventTableModel::foldedForSearch(const QString &text)
{
    QString folded;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded();
}

QVariant EventTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const auto column = static_cast<EventColumn>(index.column());
    const auto r = static_cast<std::size_t>(row);
    const PlayerFigures &p = ratings_->figures(r);
    switch (role) {
    case Qt::DisplayRole:
        // The remark is for display only; the edit and sort roles keep the plain number.
        if (column == EventColumn::FideK && p.fideKReason == xadrelo::FideKReason::Limited && p.fideRated)
            return QStringLiteral("%1 (limitado)").arg(p.fideK);
        return cellText(row, column, QLatin1Char(','));
    case Qt::EditRole:
        // The editor opens with the K the player was given, not the limited one. With 20 games and
        // a K of 40 asked, the limit of 700 allows 35: the cell shows 35, the editor 40.
        if (column == EventColumn::FideK)
            return ratings_->playerK(r).value_or(p.fideK);
        return cellText(row, column, QLatin1Char(','));
    case SortRole:
        if (!numeric(column))
            return cellText(row, column, QLatin1Char(','));
        // Numbers go out as integers, since as text "1000" would sort before "900". A blank cell
        // gives an invalid variant, which a sorter can tell from 0.
        if (const auto value = cellNumber(row, column))
            return QVariant::fromValue(*value);
        return {};
    case Qt::ToolTipRole:
        if (column == EventColumn::FirstRating) {
            const QString note = QString::fromUtf8(xadrelo::firstRatingNoteText(p.performance.note));
            return note.isEmpty() ? QVariant() : QVariant(note);
        }
        // The player's own K goes before the one set for everyone as the value asked for.
        if (column == EventColumn::FideK && p.fideRated)
            return QStringLiteral("K %1: %2")
                .arg(p.fideK)
                .arg(kReasonText(p, ratings_->playerK(r) ? ratings_->playerK(r) : ratings_->everyoneK()));
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(numeric(column) ? Qt::AlignRight | Qt::AlignVCenter
                                                   : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range go to the base class, before the section is used as an
    // index into kColumns.
    if (orientation != Qt::Horizontal || section < 0 || section >= kEventColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnInfo &c = kColumns[section];
    if (role == Qt::DisplayRole)
        return QString::fromUtf16(c.title);
    if (role == Qt::ToolTipRole && c.tooltip[0] != 0)
        return QString::fromUtf16(c.tooltip);
    return {};
}

Qt::ItemFlags EventTableModel::flags(const QModelIndex &index) const
{
    // Only a player with fideRated set can have the K edited. setData tests this same flag, so the
    // rule is kept here alone.
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && static_cast<EventColumn>(index.column()) == EventColumn::FideK &&
        ratings_->figures(static_cast<std::size_t>(index.row())).fideRated)
        f |= Qt::ItemIsEditable;
    return f;
}

// Blank input removes the player's own K; otherwise a whole number from 1 to 700 is needed. Input
// such as "0", "701" or "abc" returns false and leaves the ratings untouched.
bool EventTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    std::optional<std::int32_t> k;
    if (!value.isNull() && !value.toString().trimmed().isEmpty()) {
        bool ok = false;
        const int asked = value.toString().trimmed().toInt(&ok);
        if (!ok || asked < 1 || asked > 700)
            return false;
        k = asked;
    }
    // The ratings must hold the new K before the signal goes out, because views answer it by
    // reading the cells again.
    ratings_->setPlayerK(static_cast<std::size_t>(index.row()), k);
    announceFideChanged(index.row(), index.row());
    return true;
}

void EventTableModel::setEveryoneK(std::optional<std::int32_t> k)
{
    ratings_->setEveryoneK(k);
    // With no players the last row would be -1, so nothing is announced, though the K is still
    // stored.
    if (rowCount() > 0)
        announceFideChanged(0, rowCount() - 1);
}

// Covers the columns from FideK to FideNewRating as one block. A column that depends on K must lie
// between them in the enum, or views will keep its old value.
void EventTableModel::announceFideChanged(int first, int last)
{
    emit dataChanged(index(first, static_cast<int>(EventColumn::FideK)),
                     index(last, static_cast<int>(EventColumn::FideNewRating)));
}
