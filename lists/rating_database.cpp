#include "lists/rating_database.h"

#include "lists/name_words.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>

namespace xadrelo::lists {

namespace {

// The schema's version: a file written by a later one is refused, not misread.
constexpr int kSchemaVersion = 1;

// A month as stored: 202612 for December 2026, so that months order as
// numbers.
std::int64_t key(Month month)
{
    return month.year * 100 + month.month;
}

Month monthOfKey(std::int64_t key)
{
    return Month{static_cast<int>(key / 100), static_cast<int>(key % 100)};
}

// Players are kept as runs: one row per player and unchanged record, valid
// for every imported month from first to last.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS lists(
    month INTEGER PRIMARY KEY,
    standard INTEGER NOT NULL, rapid INTEGER NOT NULL, blitz INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS players(
    rid INTEGER PRIMARY KEY,
    id INTEGER NOT NULL, first INTEGER NOT NULL, last INTEGER NOT NULL,
    name TEXT NOT NULL, federation TEXT NOT NULL, sex TEXT NOT NULL, title TEXT NOT NULL,
    women_title TEXT NOT NULL, other_titles TEXT NOT NULL, foa_title TEXT NOT NULL,
    birth INTEGER, flag TEXT NOT NULL,
    s_rating INTEGER, s_games INTEGER, s_k INTEGER,
    r_rating INTEGER, r_games INTEGER, r_k INTEGER,
    b_rating INTEGER, b_games INTEGER, b_k INTEGER);
CREATE UNIQUE INDEX IF NOT EXISTS players_by_id ON players(id, first);
CREATE TABLE IF NOT EXISTS name_words(
    word TEXT NOT NULL, rid INTEGER NOT NULL, id INTEGER NOT NULL, rating INTEGER NOT NULL,
    words TEXT, PRIMARY KEY(word, rid)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS name_words_by_rating ON name_words(rating DESC, id);
)sql";

// The record's columns, in this order wherever a statement reads or writes
// a whole record.
constexpr const char *kRecordColumns =
    "name, federation, sex, title, women_title, other_titles, foa_title, birth, flag, "
    "s_rating, s_games, s_k, r_rating, r_games, r_k, b_rating, b_games, b_k";
constexpr int kRecordColumnCount = 18;

class Statement {
public:
    Statement(sqlite3 *db, const std::string &sql, const std::function<void(int)> &fail) : fail_(fail)
    {
        const int code = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
        if (code != SQLITE_OK)
            fail_(code);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, std::int64_t value)
    {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Statement &bind(int index, std::string_view text)
    {
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement &bind(int index, std::optional<std::int32_t> value)
    {
        check(value ? sqlite3_bind_int64(statement_, index, *value) : sqlite3_bind_null(statement_, index));
        return *this;
    }
    // True while a row is there to read.
    bool step()
    {
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW)
            return true;
        if (code != SQLITE_DONE) {
            sqlite3_reset(statement_);
            fail_(code);
        }
        return false;
    }
    // Runs a statement that returns no row, ready to be run again.
    void run()
    {
        step();
        sqlite3_reset(statement_);
    }
    void reset() { sqlite3_reset(statement_); }
    // Runs a statement that returns no row and gives its extended result
    // code instead of raising it.
    int tryRun()
    {
        const int code = sqlite3_step(statement_);
        const int extended = code == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(sqlite3_db_handle(statement_));
        sqlite3_reset(statement_);
        return extended;
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::optional<std::int32_t> optional(int column) const
    {
        if (sqlite3_column_type(statement_, column) == SQLITE_NULL)
            return std::nullopt;
        return static_cast<std::int32_t>(sqlite3_column_int64(statement_, column));
    }
    // The column's text as SQLite holds it until the next step; nothing
    // when it is NULL.
    std::optional<std::string_view> view(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        if (bytes == nullptr)
            return std::nullopt;
        return std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }
    std::string text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        return bytes == nullptr
                   ? std::string()
                   : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }

    // The record from column onwards, in kRecordColumns' order.
    ListedPlayer record(int column, std::int64_t id) const
    {
        ListedPlayer p;
        p.fideId = id;
        p.name = text(column);
        p.federation = text(column + 1);
        p.sex = text(column + 2);
        p.title = text(column + 3);
        p.womenTitle = text(column + 4);
        p.otherTitles = text(column + 5);
        p.foaTitle = text(column + 6);
        p.birthYear = optional(column + 7);
        p.flag = text(column + 8);
        std::optional<ListedRating> *ratings[] = {&p.standard, &p.rapid, &p.blitz};
        for (int t = 0; t < 3; ++t) {
            const int at = column + 9 + 3 * t;
            if (const std::optional<std::int32_t> rating = optional(at))
                *ratings[t] = ListedRating{*rating, optional(at + 1).value_or(0), optional(at + 2)};
        }
        return p;
    }
    void bindRecord(int index, const ListedPlayer &p)
    {
        bind(index, p.name);
        bind(index + 1, p.federation);
        bind(index + 2, p.sex);
        bind(index + 3, p.title);
        bind(index + 4, p.womenTitle);
        bind(index + 5, p.otherTitles);
        bind(index + 6, p.foaTitle);
        bind(index + 7, p.birthYear ? std::optional<std::int32_t>(*p.birthYear) : std::nullopt);
        bind(index + 8, p.flag);
        const std::optional<ListedRating> *ratings[] = {&p.standard, &p.rapid, &p.blitz};
        for (int t = 0; t < 3; ++t) {
            const int at = index + 9 + 3 * t;
            const std::optional<ListedRating> &r = *ratings[t];
            bind(at, r ? std::optional<std::int32_t>(r->rating) : std::nullopt);
            bind(at + 1, r ? std::optional<std::int32_t>(r->games) : std::nullopt);
            bind(at + 2, r ? r->k : std::nullopt);
        }
    }

private:
    void check(int code)
    {
        if (code != SQLITE_OK)
            fail_(code);
    }

    sqlite3_stmt *statement_ = nullptr;
    std::function<void(int)> fail_;
};

std::int32_t sortRating(const ListedPlayer &p)
{
    return p.standard ? p.standard->rating : 0;
}

void makeDirectories(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string directory = path.substr(0, slash);
        if (::mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST)
            throw DatabaseError(directory + ": não foi possível criar a pasta do banco de dados das listas");
    }
}

bool fileExists(const std::string &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

} // namespace

std::string RatingDatabase::defaultPath()
{
    const char *data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data != nullptr && *data == '/') {
        base = data;
    } else {
        const char *home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.local/share";
    }
    return base + "/xadrelo/listas-fide.sqlite";
}

RatingDatabase::RatingDatabase(std::string path) : path_(std::move(path))
{
    if (!fileExists(path_))
        return;
    try {
        open(false);
        // A file whose first import failed holds no list: an empty database.
        Statement tables(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'lists'", [this](int c) { fail(c); });
        tables.step();
        if (tables.integer(0) != 0)
            return;
    } catch (...) {
        // No destructor runs for an object whose constructor throws.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

RatingDatabase::~RatingDatabase()
{
    sqlite3_close_v2(db_);
}

void RatingDatabase::fail(int code) const
{
    const int primary = code & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        throw DatabaseError(path_ + ": o banco de dados das listas está danificado; apague o arquivo e importe as "
                                    "listas de novo");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DatabaseError(path_ + ": outra importação de lista está em andamento; tente de novo quando ela "
                                    "terminar");
    if (primary == SQLITE_FULL)
        throw DatabaseError(path_ + ": o disco está cheio; a lista não foi importada e as listas já importadas "
                                    "continuam como estavam");
    const char *detail = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    throw DatabaseError(path_ + ": erro no banco de dados das listas: " + detail);
}

void RatingDatabase::check(int code) const
{
    if (code != SQLITE_OK)
        fail(code);
}

void RatingDatabase::open(bool create) const
{
    if (db_ != nullptr)
        return;
    if (create)
        makeDirectories(path_);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if ((code & 0xFF) == SQLITE_CANTOPEN)
            throw DatabaseError(path_ + ": não foi possível abrir o banco de dados das listas");
        fail(code);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A second importer waits for the first this long, then says so.
    sqlite3_busy_timeout(db_, 3000);
    // Readers go on beside an import, and a kill at any moment leaves the
    // last committed lists: WAL. NORMAL syncs at checkpoints, which keeps
    // every commit across a kill of the program.
    check(sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-16000;", nullptr,
                       nullptr, nullptr));
    Statement version(db_, "PRAGMA user_version", [this](int c) { fail(c); });
    version.step();
    if (version.integer(0) > kSchemaVersion)
        throw DatabaseError(path_ + ": o banco de dados das listas é de uma versão mais nova do Xadrelo");
}

// One import: a transaction, and the statements it repeats for every player.
class Import {
public:
    Import(const RatingDatabase &database, Month month, ListContents contents)
        : database_(database), db_(database.db_), month_(key(month)), contents_(contents)
    {
        const auto fail = [this](int code) { database_.fail(code); };
        const auto statement = [&](const std::string &sql) { return std::make_unique<Statement>(db_, sql, fail); };
        Statement months(db_, "SELECT max(month) FROM lists WHERE month < ?1", fail);
        months.bind(1, month_);
        months.step();
        prev_ = months.optional(0) ? std::optional<std::int64_t>(*months.optional(0)) : std::nullopt;
        Statement later(db_, "SELECT min(month) FROM lists WHERE month > ?1", fail);
        later.bind(1, month_);
        later.step();
        next_ = later.optional(0) ? std::optional<std::int64_t>(*later.optional(0)) : std::nullopt;
        Statement existing(db_, "SELECT standard, rapid, blitz FROM lists WHERE month = ?1", fail);
        existing.bind(1, month_);
        if (existing.step()) {
            existed_ = true;
            for (int t = 0; t < 3; ++t)
                types_[t] = existing.integer(t) != 0;
        }
        for (int t = 0; t < 3; ++t)
            if (!contents_.only || static_cast<int>(*contents_.only) == t)
                types_[t] = true;

        std::string columns = std::string("id, first, last, ") + kRecordColumns;
        std::string marks = "?1, ?2, ?3";
        for (int i = 0; i < kRecordColumnCount; ++i)
            marks += ", ?" + std::to_string(4 + i);
        insertRun_ = statement("INSERT INTO players(" + columns + ") VALUES(" + marks + ")");
        runsOf_ = statement("SELECT rid, first, last, " + std::string(kRecordColumns) + " FROM players WHERE id = ?1");
        runById_ = statement("SELECT id, first, last, " + std::string(kRecordColumns) + " FROM players WHERE rid = ?1");
        insertWord_ =
            statement("INSERT OR IGNORE INTO name_words(word, rid, id, rating, words) VALUES(?1, ?2, ?3, ?4, ?5)");
        deleteWord_ = statement("DELETE FROM name_words WHERE word = ?1 AND rid = ?2");
        deleteRun_ = statement("DELETE FROM players WHERE rid = ?1");
        setRange_ = statement("UPDATE players SET first = ?2, last = ?3 WHERE rid = ?1");
    }

    void isolateMonth()
    {
        // Runs across the month: when it is new, they did not cover it and
        // are cut around it; when it is there, a combined list takes it out
        // of them and a single-type one makes it a run of its own, whose
        // other types it keeps.
        if (!existed_ && !(prev_ && next_))
            return;
        const bool keepMiddle = existed_ && contents_.only;
        exec("DROP TABLE IF EXISTS temp.crossing; CREATE TEMP TABLE crossing(rid INTEGER PRIMARY KEY);");
        Statement select(db_, "INSERT INTO temp.crossing SELECT rid FROM players WHERE first <= ?1 AND last >= ?1",
                         [this](int c) { database_.fail(c); });
        select.bind(1, month_).run();
        Statement crossing(db_, "SELECT rid FROM temp.crossing", [this](int c) { database_.fail(c); });
        while (crossing.step()) {
            const std::int64_t rid = crossing.integer(0);
            runById_->bind(1, rid);
            runById_->step();
            const std::int64_t first = runById_->integer(1);
            const std::int64_t last = runById_->integer(2);
            const ListedPlayer p = runById_->record(3, runById_->integer(0));
            runById_->reset();
            std::vector<std::pair<std::int64_t, std::int64_t>> pieces;
            if (first < month_)
                pieces.emplace_back(first, *prev_);
            if (keepMiddle)
                pieces.emplace_back(month_, month_);
            if (last > month_)
                pieces.emplace_back(*next_, last);
            if (pieces.empty()) {
                deleteRun(rid, p);
                continue;
            }
            setRange_->bind(1, rid).bind(2, pieces[0].first).bind(3, pieces[0].second).run();
            for (std::size_t i = 1; i < pieces.size(); ++i)
                insertRun(p, pieces[i].first, pieces[i].second);
        }
        exec("DROP TABLE temp.crossing");
        if (keepMiddle) {
            static constexpr const char *kClear[] = {
                "UPDATE players SET s_rating = NULL, s_games = NULL, s_k = NULL WHERE first = ?1 AND last = ?1",
                "UPDATE players SET r_rating = NULL, r_games = NULL, r_k = NULL WHERE first = ?1 AND last = ?1",
                "UPDATE players SET b_rating = NULL, b_games = NULL, b_k = NULL WHERE first = ?1 AND last = ?1",
            };
            Statement clear(db_, kClear[static_cast<int>(*contents_.only)], [this](int c) { database_.fail(c); });
            clear.bind(1, month_).run();
            if (*contents_.only == RatingType::Standard) {
                Statement words(db_,
                                "UPDATE name_words SET rating = 0 WHERE rid IN "
                                "(SELECT rid FROM players WHERE first = ?1 AND last = ?1)",
                                [this](int c) { database_.fail(c); });
                words.bind(1, month_).run();
            }
        }
        // Rows that came before the players of this list: one of them may be
        // merged once with what the list says.
        Statement highest(db_, "SELECT max(rid) FROM players", [this](int c) { database_.fail(c); });
        highest.step();
        mergeableBelow_ = highest.integer(0) + 1;
    }

    void add(const ListedPlayer &listed, std::int64_t line)
    {
        ++players_;
        // A new month before or after nothing: no run to extend.
        if (!prev_ && !next_ && !existed_) {
            insertRun(listed, month_, month_, line);
            return;
        }
        ListedPlayer p = listed;
        struct Run {
            std::int64_t rid, first, last;
            ListedPlayer record;
        };
        std::optional<Run> before, after, same;
        runsOf_->bind(1, p.fideId);
        while (runsOf_->step()) {
            Run run{runsOf_->integer(0), runsOf_->integer(1), runsOf_->integer(2), runsOf_->record(3, p.fideId)};
            if (prev_ && run.last == *prev_)
                before = run;
            else if (next_ && run.first == *next_)
                after = run;
            else if (run.first <= month_ && run.last >= month_)
                same = run;
        }
        runsOf_->reset();
        if (same) {
            if (!contents_.only || same->rid >= mergeableBelow_ || same->first != month_ || same->last != month_)
                repeated(p.fideId, line);
            const std::size_t type = static_cast<std::size_t>(*contents_.only);
            std::optional<ListedRating> *mine[] = {&p.standard, &p.rapid, &p.blitz};
            std::optional<ListedRating> *theirs[] = {&same->record.standard, &same->record.rapid, &same->record.blitz};
            for (std::size_t t = 0; t < 3; ++t)
                if (t != type)
                    *mine[t] = *theirs[t];
            deleteRun(same->rid, same->record);
        }
        if (before && before->record == p) {
            if (after && after->record == p) {
                deleteRun(after->rid, after->record);
                setRange_->bind(1, before->rid).bind(2, before->first).bind(3, after->last).run();
            } else {
                setRange_->bind(1, before->rid).bind(2, before->first).bind(3, month_).run();
            }
        } else if (after && after->record == p) {
            setRange_->bind(1, after->rid).bind(2, month_).bind(3, after->last).run();
        } else {
            insertRun(p, month_, month_, line);
        }
    }

    std::int64_t players() const { return players_; }

    void finish()
    {
        Statement list(db_, "INSERT OR REPLACE INTO lists(month, standard, rapid, blitz) VALUES(?1, ?2, ?3, ?4)",
                       [this](int c) { database_.fail(c); });
        list.bind(1, month_);
        for (int t = 0; t < 3; ++t)
            list.bind(2 + t, static_cast<std::int64_t>(types_[t]));
        list.run();
    }

private:
    void exec(const char *sql)
    {
        const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            database_.fail(code);
    }

    [[noreturn]] static void repeated(std::int64_t id, std::int64_t line)
    {
        throw ListError(line, "ID da FIDE repetido na lista: " + std::to_string(id));
    }

    void insertRun(const ListedPlayer &p, std::int64_t first, std::int64_t last, std::int64_t line = 0)
    {
        insertRun_->bind(1, p.fideId).bind(2, first).bind(3, last);
        insertRun_->bindRecord(4, p);
        if (const int code = insertRun_->tryRun(); code != SQLITE_OK) {
            if (code == SQLITE_CONSTRAINT_UNIQUE && line > 0)
                repeated(p.fideId, line);
            database_.fail(code);
        }
        const std::int64_t rid = sqlite3_last_insert_rowid(db_);
        const std::int64_t rating = sortRating(p);
        const std::vector<std::string> words = nameWords(p.name);
        const std::string joined = joinedWords(words);
        for (const std::string &word : words)
            insertWord_->bind(1, word).bind(2, rid).bind(3, p.fideId).bind(4, rating).bind(5, joined).run();
    }

    void deleteRun(std::int64_t rid, const ListedPlayer &p)
    {
        for (const std::string &word : nameWords(p.name))
            deleteWord_->bind(1, word).bind(2, rid).run();
        deleteRun_->bind(1, rid).run();
    }

    const RatingDatabase &database_;
    sqlite3 *db_;
    std::int64_t month_;
    ListContents contents_;
    std::optional<std::int64_t> prev_, next_;
    bool existed_ = false;
    bool types_[3] = {false, false, false};
    std::int64_t mergeableBelow_ = 0;
    std::int64_t players_ = 0;
    std::unique_ptr<Statement> insertRun_, runsOf_, runById_, insertWord_, deleteWord_, deleteRun_, setRange_;
};

namespace {

// A transaction that is rolled back unless committed: a failure, whatever it
// is, leaves the database as it was.
class Transaction {
public:
    Transaction(sqlite3 *db, const std::function<void(int)> &fail) : db_(db), fail_(fail)
    {
        // IMMEDIATE: a second importer waits here (the busy timeout), not in
        // the middle of its list.
        const int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            fail_(code);
    }
    ~Transaction()
    {
        if (!committed_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit()
    {
        const int code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            fail_(code);
        committed_ = true;
    }

private:
    sqlite3 *db_;
    std::function<void(int)> fail_;
    bool committed_ = false;
};

// Whether the index of words keeps each name's words beside its entries.
bool keepsNamesWords(sqlite3 *db, const std::function<void(int)> &fail)
{
    Statement has(db, "SELECT count(*) FROM pragma_table_info('name_words') WHERE name = 'words'", fail);
    has.step();
    return has.integer(0) != 0;
}

// A database made before the index of words carried the whole name's words
// gets the column; its earlier rows have none, and a search checks their
// names as it did.
void addWordsColumn(sqlite3 *db, const std::function<void(int)> &fail)
{
    if (keepsNamesWords(db, fail))
        return;
    if (const int code = sqlite3_exec(db, "ALTER TABLE name_words ADD COLUMN words TEXT", nullptr, nullptr, nullptr);
        code != SQLITE_OK)
        fail(code);
}

} // namespace

ImportSummary RatingDatabase::importList(const std::string &listPath, std::optional<Month> month,
                                         const std::function<void(const ImportProgress &)> &progress)
{
    open(true);
    const auto fail = [this](int code) { this->fail(code); };
    Transaction transaction(db_, fail);
    check(sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr));
    addWordsColumn(db_, fail);
    check(sqlite3_exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), nullptr, nullptr,
                       nullptr));
    std::unique_ptr<Import> import;
    ImportSummary summary;
    ImportProgress done;
    readList(
        listPath,
        [&](const ListHeader &header) {
            if (month && header.month && *month != *header.month)
                throw ListError(0,
                                "o arquivo é a lista de " + monthText(*header.month) + ", não de " + monthText(*month));
            if (!month && !header.month)
                throw MonthUnknown();
            summary.month = header.month ? *header.month : *month;
            summary.contents = header.contents;
            import = std::make_unique<Import>(*this, summary.month, summary.contents);
            import->isolateMonth();
        },
        [&](const ListedPlayer &player, std::int64_t line) {
            import->add(player, line);
            done.players = import->players();
            if (progress)
                progress(done);
        },
        [&](std::uint64_t read, std::uint64_t total) {
            done.bytesRead = read;
            done.bytesTotal = total;
        });
    if (!import || import->players() == 0)
        throw ListError(0, "a lista não tem nenhum jogador");
    import->finish();
    summary.players = import->players();
    import.reset();
    transaction.commit();
    return summary;
}

std::vector<Month> RatingDatabase::months() const
{
    std::vector<Month> months;
    if (db_ == nullptr)
        return months;
    Statement select(db_, "SELECT month FROM lists ORDER BY month", [this](int c) { fail(c); });
    while (select.step())
        months.push_back(monthOfKey(select.integer(0)));
    return months;
}

std::optional<Month> RatingDatabase::monthInForce(Month notAfter) const
{
    if (db_ == nullptr)
        return std::nullopt;
    Statement select(db_, "SELECT max(month) FROM lists WHERE month <= ?1", [this](int c) { fail(c); });
    select.bind(1, key(notAfter));
    select.step();
    const std::optional<std::int32_t> found = select.optional(0);
    return found ? std::optional<Month>(monthOfKey(*found)) : std::nullopt;
}

std::optional<ListedPlayer> RatingDatabase::find(std::int64_t fideId, Month month) const
{
    if (db_ == nullptr)
        return std::nullopt;
    Statement select(
        db_, std::string("SELECT ") + kRecordColumns + " FROM players WHERE id = ?1 AND first <= ?2 AND last >= ?2",
        [this](int c) { fail(c); });
    select.bind(1, fideId).bind(2, key(month));
    if (!select.step())
        return std::nullopt;
    return select.record(0, fideId);
}

namespace {

// A word whose prefix begins more words of the index than this is searched
// from the strongest player down (see search).
constexpr std::int64_t kRangeCap = 4096;
// Of several words, the rarest is found by counting their ranges this far.
constexpr std::int64_t kCountCap = 1 << 16;

using Fail = std::function<void(int)>;

// The end of the index's range of the words a prefix begins: no UTF-8 text
// holds the byte 0xFF, so every such word sorts below the prefix followed
// by it.
std::string rangeEnd(const std::string &prefix)
{
    return prefix + '\xFF';
}

// How many words of the index the prefix begins, counted no further than
// cap + 1, so that a common word costs no more than a rare one.
class RangeCount {
public:
    RangeCount(sqlite3 *db, const Fail &fail)
        : count_(db, "SELECT count(*) FROM (SELECT 1 FROM name_words WHERE word >= ?1 AND word < ?2 LIMIT ?3)", fail)
    {
    }
    std::int64_t operator()(const std::string &prefix, std::int64_t cap)
    {
        count_.bind(1, prefix).bind(2, rangeEnd(prefix)).bind(3, cap + 1);
        count_.step();
        const std::int64_t n = count_.integer(0);
        count_.reset();
        return n;
    }

private:
    Statement count_;
};

// The query's word that begins the fewest words of the index (the longer
// of two alike), and how many it begins as far as they were counted.
struct RarestWord {
    const std::string *word = nullptr;
    std::int64_t count = 0;
};

RarestWord rarestWord(sqlite3 *db, const Fail &fail, const std::vector<std::string> &query)
{
    RangeCount count(db, fail);
    RarestWord rarest;
    for (const std::string &word : query) {
        const std::int64_t n = count(word, query.size() == 1 ? kRangeCap : kCountCap);
        if (rarest.word == nullptr || n < rarest.count || (n == rarest.count && word.size() > rarest.word->size()))
            rarest = {&word, n};
    }
    return rarest;
}

bool hasRatingIndex(sqlite3 *db, const Fail &fail)
{
    Statement has(db, "SELECT count(*) FROM sqlite_master WHERE name = 'name_words_by_rating'", fail);
    has.step();
    return has.integer(0) != 0;
}

// A player the rarest word's range of the index names.
struct Candidate {
    std::int32_t rating;
    std::int64_t id;
    std::int64_t rid;
    bool matched; // every word checked on the name's words the index keeps
};

// The range of the word's entries, each checked on the query's other words
// as it is read where the entry carries its name's words (a database
// written before the index kept them has none: those come unmatched).
std::vector<Candidate> candidatesOf(sqlite3 *db, const Fail &fail, const std::string &word,
                                    const std::vector<std::string> &query)
{
    std::vector<Candidate> candidates;
    Statement select(db,
                     std::string("SELECT rid, id, rating, ") + (keepsNamesWords(db, fail) ? "words" : "NULL") +
                         " FROM name_words WHERE word >= ?1 AND word < ?2",
                     fail);
    select.bind(1, word).bind(2, rangeEnd(word));
    while (select.step()) {
        bool matched = false;
        if (query.size() > 1)
            if (const std::optional<std::string_view> words = select.view(3)) {
                if (!wordsMatch(query, *words))
                    continue;
                matched = true;
            }
        candidates.push_back(
            {static_cast<std::int32_t>(select.integer(2)), select.integer(1), select.integer(0), matched});
    }
    return candidates;
}

// For the candidates the index could not check: each other word keeps only
// those whose names have it too, read from the words' index in its order
// rather than a player's record at a time; a word too common to be worth
// it is left to the check on the name.
void keepThoseWithTheOtherWords(sqlite3 *db, const Fail &fail, const std::string *driver,
                                const std::vector<std::string> &query, std::vector<Candidate> &candidates)
{
    RangeCount count(db, fail);
    Statement select(db, "SELECT rid FROM name_words WHERE word >= ?1 AND word < ?2", fail);
    std::vector<std::int64_t> rids;
    for (const std::string &word : query) {
        if (&word == driver || candidates.empty())
            continue;
        if (count(word, kCountCap) > kCountCap)
            continue;
        rids.clear();
        select.bind(1, word).bind(2, rangeEnd(word));
        while (select.step())
            rids.push_back(select.integer(0));
        select.reset();
        std::sort(rids.begin(), rids.end());
        std::erase_if(candidates, [&](const Candidate &c) {
            return !c.matched && !std::binary_search(rids.begin(), rids.end(), c.rid);
        });
    }
}

} // namespace

std::vector<ListedPlayer> RatingDatabase::search(std::string_view text, Month month, std::size_t limit) const
{
    std::vector<ListedPlayer> found;
    const std::vector<std::string> query = nameWords(text);
    if (db_ == nullptr || query.empty() || limit == 0)
        return found;
    const Fail fail = [this](int c) { this->fail(c); };
    // The rarest word gives the candidates, and the other words are checked
    // on them.
    const RarestWord driver = rarestWord(db_, fail, query);
    Statement run(db_, std::string("SELECT first, last, ") + kRecordColumns + " FROM players WHERE rid = ?1", fail);
    const std::int64_t wanted = key(month);
    // Takes the candidate if its run is the month's and every word matches;
    // true once there are enough.
    const auto take = [&](std::int64_t rid, std::int64_t id, bool matched) {
        run.bind(1, rid);
        // The name first, unless its words were checked on the index: most
        // candidates of a query of several words fail on it, and need no
        // record.
        if (run.step() && run.integer(0) <= wanted && run.integer(1) >= wanted &&
            (matched || query.size() == 1 || wordsMatch(query, nameWords(run.text(2)))))
            found.push_back(run.record(2, id));
        run.reset();
        return found.size() == limit;
    };

    // A word this common is met soon going down the ratings: the index by
    // rating is walked from the top, in the order of the answer, until there
    // are enough. Not for several words: the players holding all of them may
    // be few, and the walk would go down the whole index for them. A
    // database imported before that index existed has none, and is searched
    // as below too.
    if (query.size() == 1 && driver.count > kRangeCap && hasRatingIndex(db_, fail)) {
        Statement select(db_,
                         "SELECT rid, id FROM name_words INDEXED BY name_words_by_rating "
                         "WHERE word >= ?1 AND word < ?2 ORDER BY rating DESC, id",
                         fail);
        select.bind(1, *driver.word).bind(2, rangeEnd(*driver.word));
        std::unordered_set<std::int64_t> seen; // two words of one name may begin with the query word
        while (select.step())
            if (seen.insert(select.integer(0)).second && take(select.integer(0), select.integer(1), false))
                break;
        return found;
    }

    std::vector<Candidate> candidates = candidatesOf(db_, fail, *driver.word, query);
    if (query.size() > 1 &&
        std::any_of(candidates.begin(), candidates.end(), [](const Candidate &c) { return !c.matched; }))
        keepThoseWithTheOtherWords(db_, fail, driver.word, query, candidates);
    // The answer's order: the strongest first, then by FIDE ID.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.rating != b.rating)
            return a.rating > b.rating;
        return a.id != b.id ? a.id < b.id : a.rid < b.rid;
    });
    std::int64_t lastRid = -1;
    for (const Candidate &candidate : candidates) {
        if (candidate.rid == lastRid) // two words of one name begin with the query word
            continue;
        lastRid = candidate.rid;
        if (take(candidate.rid, candidate.id, candidate.matched))
            break;
    }
    return found;
}

std::vector<ListedPlayer> RatingDatabase::lookup(std::string_view text, Month month, std::size_t limit) const
{
    const bool digits =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return search(text, month, limit);
    std::vector<ListedPlayer> found;
    // Longer than any FIDE ID, and than a 64-bit number may be: nobody.
    if (text.size() <= 12 && limit > 0)
        if (std::optional<ListedPlayer> p = find(std::stoll(std::string(text)), month))
            found.push_back(std::move(*p));
    return found;
}

std::vector<HistoryEntry> RatingDatabase::history(std::int64_t fideId) const
{
    std::vector<HistoryEntry> history;
    if (db_ == nullptr)
        return history;
    Statement select(db_,
                     "SELECT l.month, p.s_rating, p.r_rating, p.b_rating FROM lists l LEFT JOIN players p "
                     "ON p.id = ?1 AND p.first <= l.month AND p.last >= l.month ORDER BY l.month",
                     [this](int c) { fail(c); });
    select.bind(1, fideId);
    while (select.step())
        history.push_back({monthOfKey(select.integer(0)), select.optional(1), select.optional(2), select.optional(3)});
    return history;
}

namespace {

// A month's list with the database it reads, owned together.
class ListOfDatabase : public PlayerList {
public:
    ListOfDatabase(std::unique_ptr<RatingDatabase> database, Month month)
        : database_(std::move(database)), list_(*database_, month)
    {
    }
    Month month() const override { return list_.month(); }
    std::optional<ListedPlayer> find(std::int64_t fideId) const override { return list_.find(fideId); }

private:
    std::unique_ptr<RatingDatabase> database_;
    DatabaseList list_;
};

} // namespace

std::unique_ptr<PlayerList> listInForce(Month month, const std::string &path)
{
    auto database = std::make_unique<RatingDatabase>(path);
    const std::optional<Month> inForce = database->monthInForce(month);
    if (!inForce)
        return nullptr;
    return std::make_unique<ListOfDatabase>(std::move(database), *inForce);
}

} // namespace xadrelo::lists
