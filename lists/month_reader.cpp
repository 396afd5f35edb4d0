#include "lists/month_reader.h"

#include "lists/database_schema.h"

#include <string>

namespace xadrelo::lists {

MonthReader::MonthReader(sqlite3 *db, const std::function<void(int)> &fail)
    : fail_(fail), edition_(db, "SELECT edition FROM lists WHERE month = ?1", fail),
      block_(db, "SELECT first, entries FROM blocks WHERE edition = ?1 AND first <= ?2 ORDER BY first DESC LIMIT 1",
             fail),
      identity_(db, std::string("SELECT ") + kIdentityColumns + " FROM identities WHERE edition = ?1 AND id = ?2", fail)
{
}

std::optional<std::int64_t> MonthReader::edition(std::int64_t month)
{
    edition_.bind(1, month);
    std::optional<std::int64_t> found;
    if (edition_.step())
        found = edition_.integer(0);
    edition_.reset();
    return found;
}

std::optional<MonthEntry> MonthReader::entry(std::int64_t edition, std::int64_t id)
{
    block_.bind(1, edition).bind(2, id);
    std::optional<MonthEntry> found;
    if (block_.step()) {
        BlockReader reader(block_.blob(1), block_.integer(0), edition);
        MonthEntry entry;
        while (reader.next(entry) && entry.id <= id)
            if (entry.id == id) {
                found = entry;
                break;
            }
        if (reader.damaged()) {
            block_.reset();
            fail_(SQLITE_CORRUPT);
        }
    }
    block_.reset();
    return found;
}

ListedPlayer MonthReader::identity(std::int64_t edition, std::int64_t id)
{
    identity_.bind(1, edition).bind(2, id);
    if (!identity_.step()) {
        // A block names an identity no edition wrote: the file is damaged.
        identity_.reset();
        fail_(SQLITE_CORRUPT);
    }
    ListedPlayer p = readIdentity(identity_, 0, id);
    identity_.reset();
    return p;
}

std::optional<ListedPlayer> MonthReader::find(std::int64_t id, std::int64_t month)
{
    const std::optional<std::int64_t> held = edition(month);
    if (!held)
        return std::nullopt;
    const std::optional<MonthEntry> e = entry(*held, id);
    if (!e)
        return std::nullopt;
    return recordOf(*e, identity(e->identityEdition, id));
}

EditionEntries::EditionEntries(sqlite3 *db, std::int64_t edition, const std::function<void(int)> &fail)
    : fail_(fail), blocks_(db, "SELECT first, entries FROM blocks WHERE edition = ?1 ORDER BY first", fail),
      edition_(edition)
{
    blocks_.bind(1, edition);
    advance();
}

void EditionEntries::advance()
{
    while (!done_) {
        if (reader_ && reader_->next(entry_))
            return;
        if (reader_ && reader_->damaged())
            fail_(SQLITE_CORRUPT);
        if (!blocks_.step()) {
            done_ = true;
            return;
        }
        // The block is copied: SQLite holds the column only until the next
        // step, and the reader reads it after.
        block_.assign(blocks_.blob(1));
        reader_.emplace(block_, blocks_.integer(0), edition_);
    }
}

const MonthEntry *EditionEntries::find(std::int64_t id)
{
    while (!done_ && entry_.id < id)
        advance();
    return !done_ && entry_.id == id ? &entry_ : nullptr;
}

} // namespace xadrelo::lists
