#pragma once

// A month as the database keeps it: every player of its list, by FIDE ID,
// with his three ratings written out and his identity (name, federation,
// titles...) named by the import that wrote it. Identities change seldom,
// so a month repeats only a few bytes of each player; ratings change often,
// and are the few bytes. Plain functions of bytes and records, so that the
// layout is held to what it must give back.

#include "lists/list_reader.h"
#include "lists/listed_player.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xadrelo::lists {

// The standard rating a search orders by; 0 for the unrated.
inline std::int32_t sortRating(const std::optional<ListedRating> &standard)
{
    return standard ? standard->rating : 0;
}
inline std::int32_t sortRating(const ListedPlayer &p)
{
    return sortRating(p.standard);
}

// A player in a month: his ratings, the import (edition) whose identity row
// holds the rest of his record, and the sort rating his entry in the index
// of names is filed under (database_schema.h), which may lag his own.
struct MonthEntry {
    std::int64_t id = 0;
    std::int64_t identityEdition = 0;
    std::optional<ListedRating> standard;
    std::optional<ListedRating> rapid;
    std::optional<ListedRating> blitz;
    std::int32_t indexed = 0;

    friend bool operator==(const MonthEntry &, const MonthEntry &) = default;
};

// A month's players are stored in blocks of consecutive FIDE IDs, each
// under its first ID: a player is found by reading the one block whose
// range holds him. 64 keeps a block's reading short and its key's share of
// the block small.
inline constexpr int kBlockPlayers = 64;

// Appends entry to a block whose previous entry is previous (none for the
// block's first, then of the block's first ID), for the month written by
// edition: a varint of the ID's step, a byte saying which ratings and Ks
// are there and whether the identity is of the edition the entry before
// named (most are: a month's identities are mostly the first import's),
// else a varint of how many editions back it is; then the figures; then,
// where the index files him under another rating than his own (a flag's
// bit says so), how far apart the two are.
void appendEntry(std::string &block, std::int64_t first, const MonthEntry *previous, const MonthEntry &entry,
                 std::int64_t edition);

// A block's entries read in turn.
class BlockReader {
public:
    BlockReader(std::string_view block, std::int64_t first, std::int64_t edition)
        : block_(block), id_(first), edition_(edition)
    {
    }
    // The next entry; false at the block's end, or where its bytes are not
    // a block's (damaged() then says so).
    bool next(MonthEntry &entry);
    bool damaged() const { return damaged_; }

private:
    std::string_view block_;
    std::size_t at_ = 0;
    std::int64_t id_;
    std::int64_t edition_;
    std::int64_t identity_ = 0; // the entry before's; 0 before the first
    bool damaged_ = false;
};

// Whether two records name the same identity: every field but the ratings.
bool sameIdentity(const ListedPlayer &a, const ListedPlayer &b);

// The record of entry's ratings and identity's other fields.
ListedPlayer recordOf(const MonthEntry &entry, const ListedPlayer &identity);
// The entry of record's ratings, with its identity in identityEdition and
// filed in the index under its own sort rating.
MonthEntry entryOf(const ListedPlayer &record, std::int64_t identityEdition);

// What a month says of a player once a list is imported into it: listed is
// what the list says (nullptr: the list lacks him), held what the month said
// before (nullptr: nothing, or the month is new). A single-type list keeps
// the month's other types, and a player it lacks keeps his month without
// that type; a combined list says all.
std::optional<ListedPlayer> monthRecord(const ListedPlayer *listed, const ListedPlayer *held,
                                        const ListContents &contents);

} // namespace xadrelo::lists
