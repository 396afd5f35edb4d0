#pragma once

// What the database's file holds: its tables, the columns of a player's
// record, how a month and a search's order are stored, and the tokenizer
// its index of names reads words with.

#include "lists/listed_player.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>

namespace xadrelo::lists {

class Statement;

// The schema's version. 1 kept an index of every word of every name beside
// each run of a record (three times the list's size); 2 kept each run of an
// unchanged record whole, with its last month, so that every month rewrote
// every run; 3 filed a player's entry in the index of names again at every
// change of his rating. A file of an earlier version is refused with a line
// saying how to import again, and one of a later version is refused, not
// misread.
inline constexpr int kSchemaVersion = 4;

// A month as stored: months since the year 0, 24323 for December 2026, so
// that months order as numbers and take two bytes.
inline std::int64_t key(Month month)
{
    return std::int64_t(month.year) * 12 + month.month - 1;
}

inline Month monthOfKey(std::int64_t key)
{
    return Month{static_cast<int>(key / 12), static_cast<int>(key % 12) + 1};
}

// Every import is an edition, numbered from 1 and never numbered again, and
// writes nothing but rows of its own: a month's list is its edition's
// blocks (month_snapshot.h: each player's ratings and the edition of his
// identity row), the identities that edition found new or changed, and the
// entries of the index of names it needed. So a new month goes at the end
// of every table, whatever the month, and a month's player is read in two
// steps however many months are held: his block, then his identity. A
// replaced month's blocks go; its identities and entries stay, as later
// months may name them; editions keeps every number given, so that none is
// given twice. The lists' players' count is what a window asks before it
// replaces a month.
//
// The index of names files each player under his name's words and a sort
// rating, by the number (searchKey) that puts each edition's entries in a
// range of their own, ordered there by that rating, highest first, then by
// FIDE ID: nearly the answer's order, so that a search reads every
// edition's range in order, merges them and stops soon after its limit.
// A month's entry says which rating the index files the player under
// (MonthEntry::indexed). It is his own, or one within kIndexLag of it that
// an entry of the same name already holds: most months move a rating by a
// few points, and an entry for each move would take a month about as much
// room as its ratings. So a search reads the entries it meets within the
// month's largest gap (lists.drift) before it gives the answers they might
// precede. An entry's words are those of the name then; a search checks
// each entry on the month's record, so an entry is only a candidate.
// Contentless, without positions or sizes: it stores nothing it does not
// search by. Its prefix indexes answer words of one to three characters
// (kLongestIndexedPrefix) without reading every word they begin.
inline constexpr const char *kSchema = R"sql(
CREATE TABLE lists(
    month INTEGER PRIMARY KEY,
    standard INTEGER NOT NULL, rapid INTEGER NOT NULL, blitz INTEGER NOT NULL,
    players INTEGER NOT NULL, edition INTEGER NOT NULL, drift INTEGER NOT NULL);
CREATE TABLE editions(edition INTEGER PRIMARY KEY);
CREATE TABLE blocks(
    edition INTEGER NOT NULL, first INTEGER NOT NULL, entries BLOB NOT NULL,
    PRIMARY KEY(edition, first)) WITHOUT ROWID;
CREATE TABLE identities(
    edition INTEGER NOT NULL, id INTEGER NOT NULL,
    name TEXT NOT NULL, federation TEXT NOT NULL, sex TEXT NOT NULL, title TEXT NOT NULL,
    women_title TEXT NOT NULL, other_titles TEXT NOT NULL, foa_title TEXT NOT NULL,
    birth INTEGER, flag TEXT NOT NULL,
    PRIMARY KEY(edition, id)) WITHOUT ROWID;
CREATE VIRTUAL TABLE names USING fts5(
    words, content='', detail=none, columnsize=0, prefix='1 2 3', tokenize='xadrelo_words');
)sql";

// How far the rating a player's entry is filed under may be from his own.
// The unrated are filed under 0 and nobody else is, so that the answer's
// last part, the unrated by ID, comes in order.
inline constexpr std::int32_t kIndexLag = 40;
inline bool indexServes(std::int32_t indexed, std::int32_t rating)
{
    if (indexed == 0 || rating == 0)
        return indexed == rating;
    return std::abs(std::int64_t(indexed) - rating) <= kIndexLag;
}

// The longest word the index's prefix indexes answer (its prefix='1 2 3').
inline constexpr int kLongestIndexedPrefix = 3;

// The index's merging of its pieces, set once with the schema. Each import
// adds its entries to the index as a few pieces, which the index merges
// into larger ones as they gather: the more it merges at a time (8 pieces,
// where SQLite's default is 4), the fewer times an entry is written again,
// and the more pieces a search reads.
inline constexpr const char *kIndexSettings = "INSERT INTO names(names, rank) VALUES('automerge', 8);";

// An identity's columns, in this order wherever a statement reads or writes
// one.
inline constexpr const char *kIdentityColumns =
    "name, federation, sex, title, women_title, other_titles, foa_title, birth, flag";
inline constexpr int kIdentityColumnCount = 9;

// The identity from column onwards, in kIdentityColumns' order (no ratings).
ListedPlayer readIdentity(const Statement &statement, int column, std::int64_t id);
// The identity bound from index onwards, in kIdentityColumns' order.
void bindIdentity(Statement &statement, int index, const ListedPlayer &p);

// The index of names' number for a player with that sort rating, written by
// that edition: each edition's entries in a range of their own, ordered
// there as the answer (answerRank). Ranges of their own keep the numbers
// of one word's entries close, so that the index stores them in few bytes,
// as a player's number would; a search reads every edition's range and
// merges them. A list's ratings are at most 3500 and its IDs at most twelve
// digits, which fit the 12 and 40 bits given them; editions take the 11
// bits left (kLastEdition).
inline constexpr std::int64_t kLastEdition = (std::int64_t(1) << 11) - 1;
// The highest rating the 12 bits hold.
inline constexpr std::int32_t kHighestKeyRating = 4095;
// The lowest and highest numbers of the edition's range.
inline std::int64_t firstSearchKey(std::int64_t edition)
{
    return edition << 52;
}
inline std::int64_t lastSearchKey(std::int64_t edition)
{
    return firstSearchKey(edition) | ((std::int64_t(1) << 52) - 1);
}
inline std::int64_t searchKey(std::int32_t rating, std::int64_t fideId, std::int64_t edition)
{
    return firstSearchKey(edition) | std::int64_t(kHighestKeyRating - rating) << 40 | fideId;
}
// Ascending in the answer's order: the higher rating first, then by ID.
inline std::int64_t answerRank(std::int64_t key)
{
    return key & ((std::int64_t(1) << 52) - 1);
}
// The place in the answer of a player with that sort rating.
inline std::int64_t answerRank(std::int32_t rating, std::int64_t fideId)
{
    return answerRank(searchKey(rating, fideId, 0));
}
inline std::int64_t editionOfSearchKey(std::int64_t key)
{
    return key >> 52;
}
inline std::int64_t idOfSearchKey(std::int64_t key)
{
    return key & ((std::int64_t(1) << 40) - 1);
}
inline std::int32_t ratingOfSearchKey(std::int64_t key)
{
    return static_cast<std::int32_t>(kHighestKeyRating - (answerRank(key) >> 40));
}

// Registers on the connection the tokenizer the index of names reads words
// with: what single spaces separate, as joinedWords writes them, so that
// the index's words are exactly nameWords'.
void registerWordsTokenizer(sqlite3 *db, const std::function<void(int)> &fail);

} // namespace xadrelo::lists
