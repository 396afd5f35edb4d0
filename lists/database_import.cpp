// Importing a list into the database: the list's players staged in a
// temporary table, read back ordered by FIDE ID beside the month before it
// (and the month's earlier import, when one is replaced) in the same order;
// the month written as a new edition (database_schema.h): its blocks, the
// identities it finds new or changed, and the entries of the index of
// names it needs, each in the order of its table's keys. SQLite sorts what
// would not fit in memory (its sorter spills to temporary files), so a list
// of any size takes bounded memory, and the edition's rows go at the end of
// every table, however the list is ordered (FIDE's are ordered by name).

#include "lists/database_schema.h"
#include "lists/month_reader.h"
#include "lists/month_snapshot.h"
#include "lists/name_words.h"
#include "lists/rating_database.h"
#include "lists/sqlite_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xadrelo::lists {

namespace {

using Fail = std::function<void(int)>;

// Once the list is read, the import tells its progress (and may be stopped
// by it) every so many players or index entries written: often enough for
// a window's Cancelar to answer at once.
constexpr std::int64_t kTickEvery = 4096;

// The list's columns as staged: the identity's, then the three ratings'.
const std::string kStagedColumns =
    std::string(kIdentityColumns) + ", s_rating, s_games, s_k, r_rating, r_games, r_k, b_rating, b_games, b_k";
constexpr int kStagedColumnCount = kIdentityColumnCount + 9;

std::string marks(int from, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i == 0 ? "?" : ", ?") + std::to_string(from + i);
    return out;
}

void exec(sqlite3 *db, const char *sql, const Fail &fail)
{
    if (const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK)
        fail(code);
}

void bindStaged(Statement &statement, int index, const ListedPlayer &p)
{
    bindIdentity(statement, index, p);
    const std::optional<ListedRating> *ratings[] = {&p.standard, &p.rapid, &p.blitz};
    for (int t = 0; t < 3; ++t) {
        const int at = index + kIdentityColumnCount + 3 * t;
        const std::optional<ListedRating> &r = *ratings[t];
        statement.bind(at, r ? std::optional<std::int32_t>(r->rating) : std::nullopt);
        statement.bind(at + 1, r ? std::optional<std::int32_t>(r->games) : std::nullopt);
        statement.bind(at + 2, r ? r->k : std::nullopt);
    }
}

ListedPlayer readStaged(const Statement &statement, int column, std::int64_t id)
{
    ListedPlayer p = readIdentity(statement, column, id);
    std::optional<ListedRating> *ratings[] = {&p.standard, &p.rapid, &p.blitz};
    for (int t = 0; t < 3; ++t) {
        const int at = column + kIdentityColumnCount + 3 * t;
        if (const std::optional<std::int32_t> rating = statement.optional(at))
            *ratings[t] = ListedRating{*rating, statement.optional(at + 1).value_or(0), statement.optional(at + 2)};
    }
    return p;
}

// The months held and what each holds.
struct HeldMonth {
    std::int64_t month;
    bool types[3];
    std::int64_t players;
    std::int64_t edition;
};

std::vector<HeldMonth> heldMonths(sqlite3 *db, const Fail &fail)
{
    std::vector<HeldMonth> held;
    Statement select(db, "SELECT month, standard, rapid, blitz, players, edition FROM lists ORDER BY month", fail);
    while (select.step())
        held.push_back({select.integer(0),
                        {select.integer(1) != 0, select.integer(2) != 0, select.integer(3) != 0},
                        select.integer(4),
                        select.integer(5)});
    return held;
}

// What an import wrote of its month: how many players, and the largest gap
// between a player's rating and the one the index files him under.
struct MonthWritten {
    std::int64_t players = 0;
    std::int32_t drift = 0;
};

// Where the imported month stands among those already held.
struct MonthPlace {
    std::int64_t month = 0;
    std::int64_t edition = 0;             // the import's
    std::optional<std::int64_t> previous; // the edition of the latest month held before it
    std::optional<std::int64_t> replaced; // the edition of the month's earlier import
    bool first = false;                   // no month is held yet
    ListContents contents;                // what the list being imported gives
};

// The identity rows of earlier editions, each edition's read forward as
// the import asks for ascending IDs.
class Identities {
public:
    Identities(sqlite3 *db, const Fail &fail) : db_(db), fail_(fail) {}

    ListedPlayer of(std::int64_t edition, std::int64_t id)
    {
        Cursor &cursor = cursors_[edition];
        if (!cursor.select) {
            cursor.select =
                std::make_unique<Statement>(db_,
                                            std::string("SELECT id, ") + kIdentityColumns +
                                                " FROM identities WHERE edition = ?1 AND id >= ?2 ORDER BY id",
                                            fail_);
            cursor.select->bind(1, edition);
            seek(cursor, id);
        } else if (cursor.here && cursor.select->integer(0) > id) {
            cursor.select->reset();
            seek(cursor, id);
        }
        while (cursor.here && cursor.select->integer(0) < id)
            cursor.here = cursor.select->step();
        if (!cursor.here || cursor.select->integer(0) != id)
            fail_(SQLITE_CORRUPT); // a block names an identity its edition did not write
        return readIdentity(*cursor.select, 1, id);
    }

private:
    struct Cursor {
        std::unique_ptr<Statement> select;
        bool here = false;
    };
    static void seek(Cursor &cursor, std::int64_t id)
    {
        cursor.select->bind(2, id);
        cursor.here = cursor.select->step();
    }

    sqlite3 *db_;
    Fail fail_;
    std::map<std::int64_t, Cursor> cursors_;
};

// The edition's blocks, kBlockPlayers entries each.
class BlockWriter {
public:
    BlockWriter(Statement &insert, std::int64_t edition) : insert_(insert), edition_(edition) {}

    void add(const MonthEntry &entry)
    {
        if (count_ == kBlockPlayers)
            flush();
        if (count_ == 0)
            first_ = entry.id;
        appendEntry(block_, first_, count_ == 0 ? nullptr : &previous_, entry, edition_);
        previous_ = entry;
        ++count_;
    }
    void flush()
    {
        if (count_ == 0)
            return;
        insert_.bind(1, edition_).bind(2, first_).bindBlob(3, block_).run();
        block_.clear();
        count_ = 0;
    }

private:
    Statement &insert_;
    std::int64_t edition_;
    std::string block_;
    std::int64_t first_ = 0;
    MonthEntry previous_;
    int count_ = 0;
};

} // namespace

// One import: a transaction, the list staged, and the statements it repeats
// for every player.
class Import {
public:
    Import(const RatingDatabase &database, const Fail &fail) : db_(database.db_), fail_(fail)
    {
        dropTemporary();
        exec(db_,
             ("CREATE TEMP TABLE incoming(line INTEGER NOT NULL, id INTEGER NOT NULL, " + kStagedColumns +
              "); "
              "CREATE TEMP TABLE new_names(key INTEGER NOT NULL, words TEXT NOT NULL); "
              "CREATE TEMP TABLE new_blocks(edition INTEGER NOT NULL, first INTEGER NOT NULL, entries BLOB NOT NULL); "
              "CREATE TEMP TABLE new_identities(edition INTEGER NOT NULL, id INTEGER NOT NULL, " +
              std::string(kIdentityColumns) + ");")
                 .c_str(),
             fail_);
        stage_ = std::make_unique<Statement>(db_,
                                             "INSERT INTO temp.incoming(line, id, " + kStagedColumns + ") VALUES(" +
                                                 marks(1, 2 + kStagedColumnCount) + ")",
                                             fail_);
    }
    ~Import() { dropTemporary(); }
    Import(const Import &) = delete;
    Import &operator=(const Import &) = delete;

    void stage(const ListedPlayer &player, std::int64_t line)
    {
        stage_->bind(1, line).bind(2, player.fideId);
        bindStaged(*stage_, 3, player);
        stage_->run();
        ++players_;
    }
    std::int64_t players() const { return players_; }

    // Every player of the month, by FIDE ID, written as the place's
    // edition. written is told how many of the list's players are written
    // so far.
    MonthWritten merge(const MonthPlace &place, const std::function<void(std::int64_t)> &written)
    {
        Statement incoming(db_, "SELECT line, id, " + kStagedColumns + " FROM temp.incoming ORDER BY id, line", fail_);
        std::optional<EditionEntries> previous, replaced;
        if (place.previous)
            previous.emplace(db_, *place.previous, fail_);
        if (place.replaced)
            replaced.emplace(db_, *place.replaced, fail_);
        // Written into the tables while earlier editions are read from them,
        // a row would make SQLite seek every reading cursor again: so they
        // wait in temporary tables, unless nothing is read.
        const bool direct = !previous && !replaced;
        Statement insertBlock(db_,
                              std::string("INSERT INTO ") + (direct ? "blocks" : "temp.new_blocks") +
                                  "(edition, first, entries) VALUES(?1, ?2, ?3)",
                              fail_);
        Statement insertIdentity(db_,
                                 std::string("INSERT INTO ") + (direct ? "identities" : "temp.new_identities") +
                                     "(edition, id, " + kIdentityColumns + ") VALUES(" +
                                     marks(1, 2 + kIdentityColumnCount) + ")",
                                 fail_);
        Statement insertName(db_, "INSERT INTO temp.new_names(key, words) VALUES(?1, ?2)", fail_);
        BlockWriter blocks(insertBlock, place.edition);
        Identities identities(db_, fail_);

        // A single-type list keeps the month's players it lacks.
        const bool keepsReplaced = replaced && place.contents.only;
        constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
        bool incomingLeft = incoming.step();
        MonthWritten month;
        std::int64_t listedSeen = 0;
        std::optional<std::pair<std::int64_t, std::int64_t>> repeated; // line, ID
        while (incomingLeft || (keepsReplaced && replaced->current())) {
            const std::int64_t id = std::min(incomingLeft ? incoming.integer(1) : kNone,
                                             keepsReplaced && replaced->current() ? replaced->current()->id : kNone);
            std::optional<ListedPlayer> listed;
            if (incomingLeft && incoming.integer(1) == id) {
                if (++listedSeen % kTickEvery == 0)
                    written(listedSeen);
                listed = readStaged(incoming, 2, id);
                incomingLeft = incoming.step();
                if (incomingLeft && incoming.integer(1) == id && (!repeated || incoming.integer(0) < repeated->first))
                    repeated = std::pair(incoming.integer(0), id);
                while (incomingLeft && incoming.integer(1) == id)
                    incomingLeft = incoming.step();
            }
            std::optional<MonthEntry> before;
            if (const MonthEntry *e = replaced ? replaced->find(id) : nullptr) {
                before = *e;
                replaced->advance();
            }
            std::optional<ListedPlayer> beforeRecord;
            if (before)
                beforeRecord = recordOf(*before, identities.of(before->identityEdition, id));
            const std::optional<ListedPlayer> record =
                monthRecord(listed ? &*listed : nullptr, beforeRecord ? &*beforeRecord : nullptr, place.contents);
            if (!record)
                continue;
            // The identity and the index's entry are written where neither
            // the month before nor the month's earlier import holds them:
            // an entry of the same name, filed under a rating near enough
            // his own (the nearest, of the two), serves him still.
            const std::int32_t rating = sortRating(*record);
            const auto gap = [rating](std::int32_t indexed) { return std::abs(std::int64_t(indexed) - rating); };
            std::int64_t identityEdition = place.edition;
            std::optional<std::int32_t> indexed;
            const auto compare = [&](const MonthEntry &other, const ListedPlayer &otherRecord) {
                if (identityEdition == place.edition && sameIdentity(*record, otherRecord))
                    identityEdition = other.identityEdition;
                if (otherRecord.name == record->name && indexServes(other.indexed, rating) &&
                    (!indexed || gap(other.indexed) < gap(*indexed)))
                    indexed = other.indexed;
            };
            if (const MonthEntry *p = previous ? previous->find(id) : nullptr)
                compare(*p, recordOf(*p, identities.of(p->identityEdition, id)));
            if (beforeRecord)
                compare(*before, *beforeRecord);
            if (identityEdition == place.edition) {
                insertIdentity.bind(1, place.edition).bind(2, id);
                bindIdentity(insertIdentity, 3, *record);
                insertIdentity.run();
            }
            if (!indexed) {
                indexed = rating;
                if (const std::vector<std::string> words = nameWords(record->name); !words.empty())
                    insertName.bind(1, searchKey(rating, id, place.edition)).bind(2, joinedWords(words)).run();
            }
            MonthEntry entry = entryOf(*record, identityEdition);
            entry.indexed = *indexed;
            blocks.add(entry);
            month.drift = std::max(month.drift, static_cast<std::int32_t>(gap(*indexed)));
            ++month.players;
        }
        if (repeated)
            throw ListError(repeated->first, "ID da FIDE repetido na lista: " + std::to_string(repeated->second));
        blocks.flush();
        written(players_);
        if (!direct) {
            exec(db_,
                 "INSERT INTO blocks SELECT * FROM temp.new_blocks ORDER BY first; "
                 "INSERT INTO identities SELECT * FROM temp.new_identities ORDER BY id;",
                 fail_);
        }
        // The index writes what arrives in its order, and flushes what does
        // not.
        Statement names(db_, "SELECT key, words FROM temp.new_names ORDER BY key", fail_);
        Statement add(db_, "INSERT INTO names(rowid, words) VALUES(?1, ?2)", fail_);
        for (std::int64_t n = 1; names.step(); ++n) {
            add.bind(1, names.integer(0)).bind(2, *names.view(1)).run();
            if (n % kTickEvery == 0)
                written(players_);
        }
        // The first list fills the index in many pieces; folded into one,
        // a word's entries are read from one place. It costs one more
        // writing of the index, once.
        if (place.first)
            exec(db_, "INSERT INTO names(names) VALUES('optimize')", fail_);
        return month;
    }

private:
    void dropTemporary()
    {
        sqlite3_exec(db_,
                     "DROP TABLE IF EXISTS temp.incoming; DROP TABLE IF EXISTS temp.new_names; "
                     "DROP TABLE IF EXISTS temp.new_blocks; DROP TABLE IF EXISTS temp.new_identities",
                     nullptr, nullptr, nullptr);
    }

    sqlite3 *db_;
    Fail fail_;
    std::int64_t players_ = 0;
    std::unique_ptr<Statement> stage_;
};

ImportSummary RatingDatabase::importList(const std::string &listPath, std::optional<Month> month,
                                         const std::function<void(const ImportProgress &)> &progress, WhenHeld whenHeld)
{
    open(true);
    const Fail fail = [this](int code) { this->fail(code); };
    Transaction transaction(db_, fail);
    {
        Statement tables(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'lists'", fail);
        tables.step();
        if (tables.integer(0) == 0) {
            exec(db_, kSchema, fail);
            exec(db_, kIndexSettings, fail);
            exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), fail);
        }
    }
    const std::vector<HeldMonth> held = heldMonths(db_, fail);
    Import import(*this, fail);
    ImportSummary summary;
    ImportProgress done;
    readList(
        listPath,
        [&](ListHeader &header) {
            if (month && header.month && *month != *header.month)
                throw ListError(0,
                                "o arquivo é a lista de " + monthText(*header.month) + ", não de " + monthText(*month));
            if (!month && !header.month)
                throw MonthUnknown();
            summary.month = header.month ? *header.month : *month;
            header.month = summary.month; // the birth years are held to its year
            summary.contents = header.contents;
            if (whenHeld == WhenHeld::Refuse)
                for (const HeldMonth &h : held)
                    if (h.month == key(summary.month))
                        for (int t = 0; t < 3; ++t)
                            if (h.types[t] && (!header.contents.only || static_cast<int>(*header.contents.only) == t))
                                throw MonthHeld(summary.month, h.players);
        },
        [&](const ListedPlayer &player, std::int64_t line) {
            import.stage(player, line);
            done.players = import.players();
            if (progress)
                progress(done);
        },
        [&](std::uint64_t read, std::uint64_t total) {
            done.bytesRead = read;
            done.bytesTotal = total;
        });
    if (import.players() == 0)
        throw ListError(0, "a lista não tem nenhum jogador");

    MonthPlace place;
    place.month = key(summary.month);
    place.contents = summary.contents;
    place.first = held.empty();
    bool types[3] = {false, false, false};
    for (const HeldMonth &h : held) {
        if (h.month < place.month)
            place.previous = h.edition;
        else if (h.month == place.month) {
            place.replaced = h.edition;
            std::copy(std::begin(h.types), std::end(h.types), types);
        }
    }
    for (int t = 0; t < 3; ++t)
        if (!summary.contents.only || static_cast<int>(*summary.contents.only) == t)
            types[t] = true;
    {
        Statement last(db_, "SELECT coalesce(max(edition), 0) FROM editions", fail);
        last.step();
        place.edition = last.integer(0) + 1;
    }
    if (place.edition > kLastEdition)
        throw DatabaseError(path_ + ": o banco de dados das listas chegou ao máximo de " +
                            std::to_string(kLastEdition) +
                            " importações; apague o arquivo e importe as listas de novo");
    Statement(db_, "INSERT INTO editions(edition) VALUES(?1)", fail).bind(1, place.edition).run();
    const MonthWritten monthWritten = import.merge(place, [&](std::int64_t written) {
        done.written = written;
        if (progress)
            progress(done);
    });
    if (place.replaced)
        Statement(db_, "DELETE FROM blocks WHERE edition = ?1", fail).bind(1, *place.replaced).run();

    Statement list(db_,
                   "INSERT OR REPLACE INTO lists(month, standard, rapid, blitz, players, edition, drift) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                   fail);
    list.bind(1, place.month);
    for (int t = 0; t < 3; ++t)
        list.bind(2 + t, static_cast<std::int64_t>(types[t]));
    list.bind(5, monthWritten.players).bind(6, place.edition).bind(7, std::int64_t{monthWritten.drift}).run();
    summary.players = import.players();
    transaction.commit();
    // Tidying, once the lists are safe (its failure leaves them whole, so it
    // is not the import's): the pages a replaced month and the index's
    // merges freed go back to the file system (the index writes at the
    // commit, hence after it), and the write-ahead log is folded into the
    // file and emptied where no reader holds it, so that a large import
    // leaves no log of its size beside the file.
    sqlite3_exec(db_, "PRAGMA incremental_vacuum; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    return summary;
}

} // namespace xadrelo::lists
