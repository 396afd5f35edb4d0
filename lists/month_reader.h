#pragma once

// Reading the months the database holds (database_schema.h): a month's
// edition, a player's entry in it and his record; and an edition's entries
// in turn, as an import and a scan read them.

#include "lists/month_snapshot.h"
#include "lists/sqlite_statement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace xadrelo::lists {

// A month as held: the edition that wrote it, and the largest gap between a
// player's rating and the one the index of names files him under.
struct HeldEdition {
    std::int64_t edition = 0;
    std::int32_t drift = 0;
};

class MonthReader {
public:
    MonthReader(sqlite3 *db, const std::function<void(int)> &fail);

    // The edition that holds the month; none when it is not held.
    std::optional<HeldEdition> edition(std::int64_t month);
    // The player's entry in the edition's month; none when he is not in it.
    std::optional<MonthEntry> entry(std::int64_t edition, std::int64_t id);
    // The identity row the edition wrote of the player (its ratings empty).
    ListedPlayer identity(std::int64_t edition, std::int64_t id);
    // The player's record in the month; none when he is not in it.
    std::optional<ListedPlayer> find(std::int64_t id, std::int64_t month);

private:
    Statement &prepared(std::unique_ptr<Statement> &statement, const char *sql);
    // The entry of id in the block read by block (its first, its bytes).
    std::optional<MonthEntry> entryIn(Statement &block, std::int64_t edition, std::int64_t id);

    sqlite3 *db_;
    std::function<void(int)> fail_;
    // Prepared when first asked: a player found by ID asks two statements.
    std::unique_ptr<Statement> edition_, block_, monthBlock_, identity_;
};

// An edition's entries by FIDE ID, read once from first to last.
class EditionEntries {
public:
    EditionEntries(sqlite3 *db, std::int64_t edition, const std::function<void(int)> &fail);

    // The entry at hand; none past the last.
    const MonthEntry *current() const { return done_ ? nullptr : &entry_; }
    void advance();
    // The entry of id, moving past every entry before it; ids asked must
    // ascend.
    const MonthEntry *find(std::int64_t id);

private:
    std::function<void(int)> fail_;
    Statement blocks_;
    std::int64_t edition_;
    std::string block_;
    std::optional<BlockReader> reader_;
    MonthEntry entry_;
    bool done_ = false;
};

} // namespace xadrelo::lists
