#include "lists/month_reader.h"

#include "lists/database_schema.h"

#include <string>

namespace xadrelo::lists {

MonthReader::MonthReader(sqlite3 *db, const std::function<void(int)> &fail) : db_(db), fail_(fail)
{
}

Statement &MonthReader::prepared(std::unique_ptr<Statement> &statement, const char *sql)
{
    if (!statement)
        statement = std::make_unique<Statement>(db_, sql, fail_);
    return *statement;
}

std::optional<HeldEdition> MonthReader::edition(std::int64_t month)
{
    Statement &select = prepared(edition_, "SELECT edition, drift FROM lists WHERE month = ?1");
    select.bind(1, month);
    std::optional<HeldEdition> found;
    if (select.step())
        found = HeldEdition{select.integer(0), static_cast<std::int32_t>(select.integer(1))};
    select.reset();
    return found;
}

std::optional<MonthEntry> MonthReader::entryIn(Statement &block, std::int64_t edition, std::int64_t id)
{
    std::optional<MonthEntry> found;
    BlockReader reader(block.blob(1), block.integer(0), edition);
    MonthEntry entry;
    while (reader.next(entry) && entry.id <= id)
        if (entry.id == id) {
            found = entry;
            break;
        }
    if (reader.damaged()) {
        block.reset();
        fail_(SQLITE_CORRUPT);
    }
    return found;
}

std::optional<MonthEntry> MonthReader::entry(std::int64_t edition, std::int64_t id)
{
    Statement &block = prepared(
        block_, "SELECT first, entries FROM blocks WHERE edition = ?1 AND first <= ?2 ORDER BY first DESC LIMIT 1");
    block.bind(1, edition).bind(2, id);
    std::optional<MonthEntry> found;
    if (block.step())
        found = entryIn(block, edition, id);
    block.reset();
    return found;
}

ListedPlayer MonthReader::identity(std::int64_t edition, std::int64_t id)
{
    static const std::string sql =
        std::string("SELECT ") + kIdentityColumns + " FROM identities WHERE edition = ?1 AND id = ?2";
    Statement &select = prepared(identity_, sql.c_str());
    select.bind(1, edition).bind(2, id);
    if (!select.step()) {
        // A block names an identity no edition wrote: the file is damaged.
        select.reset();
        fail_(SQLITE_CORRUPT);
    }
    ListedPlayer p = readIdentity(select, 0, id);
    select.reset();
    return p;
}

std::optional<ListedPlayer> MonthReader::find(std::int64_t id, std::int64_t month)
{
    // The month's edition and the player's block in one question.
    Statement &block = prepared(monthBlock_, "SELECT b.first, b.entries, b.edition FROM lists l JOIN blocks b "
                                             "ON b.edition = l.edition AND b.first <= ?2 WHERE l.month = ?1 "
                                             "ORDER BY b.first DESC LIMIT 1");
    block.bind(1, month).bind(2, id);
    std::optional<MonthEntry> e;
    if (block.step())
        e = entryIn(block, block.integer(2), id);
    block.reset();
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
