#include "lists/rating_database.h"

#include "lists/database_schema.h"
#include "lists/month_reader.h"
#include "lists/sqlite_statement.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

namespace xadrelo::lists {

namespace {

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
    if (primary == SQLITE_READONLY)
        throw DatabaseError(path_ + ": o banco de dados das listas só pode ser lido (o arquivo ou a pasta não "
                                    "aceita gravação); a lista não foi importada");
    const char *detail = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    throw DatabaseError(path_ + ": erro no banco de dados das listas: " + detail);
}

void RatingDatabase::check(int code) const
{
    if (code != SQLITE_OK)
        fail(code);
}

namespace {

// The path as a URI's path: the characters a URI gives a meaning escaped.
std::string uriPath(const std::string &path)
{
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || c == '%' || c == '?' || c == '#' || byte >= 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

namespace {

constexpr int kBusyTimeoutMs = 3000;

} // namespace

void RatingDatabase::openFile(int flags, bool immutable) const
{
    const std::string name = immutable ? "file:" + uriPath(path_) + "?immutable=1" : path_;
    const int code =
        sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if ((code & 0xFF) == SQLITE_CANTOPEN)
            throw DatabaseError(path_ + ": não foi possível abrir o banco de dados das listas");
        fail(code);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A second importer waits for the first this long, then says so.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

void RatingDatabase::checkNoImportRunning() const
{
    if (!fileExists(path_))
        return;
    open(false);
    // A write lock taken and given back at once: only an import holds one.
    sqlite3_busy_timeout(db_, 0);
    const int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (code == SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED)
        fail(code);
    // Another fault (a database read only) is the import's to say.
}

void RatingDatabase::checkVersion() const
{
    const auto fail = [this](int c) { this->fail(c); };
    Statement version(db_, "PRAGMA user_version", fail);
    version.step();
    const std::int64_t found = version.integer(0);
    if (found > kSchemaVersion)
        throw DatabaseError(path_ + ": o banco de dados das listas é de uma versão mais nova do Xadrelo");
    Statement tables(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'lists'", fail);
    tables.step();
    if (found < kSchemaVersion && tables.integer(0) != 0)
        throw DatabaseError(path_ + ": o banco de dados das listas é de uma versão antiga do Xadrelo; apague o "
                                    "arquivo e importe as listas de novo");
}

void RatingDatabase::open(bool write) const
{
    if (db_ != nullptr && (writable_ || !write))
        return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    const auto fail = [this](int c) { this->fail(c); };
    if (write) {
        makeDirectories(path_);
        openFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
        writable_ = true;
        // Readers go on beside an import, and a kill at any moment leaves
        // the last committed lists: WAL. NORMAL syncs at checkpoints, which
        // keeps every commit across a kill of the program. A new file frees
        // the pages a replaced month leaves (incremental_vacuum after each
        // import). The import's cache holds the pages it writes.
        check(sqlite3_exec(db_,
                           "PRAGMA auto_vacuum=INCREMENTAL; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                           "PRAGMA cache_size=-32000;",
                           nullptr, nullptr, nullptr));
        registerWordsTokenizer(db_, fail);
        checkVersion();
        return;
    }
    // Reading writes nothing (no journal mode is set), so a database another
    // user owns, or in a read-only home, still answers: SQLite opens a file
    // it cannot write for reading only. Opened for writing where it may be,
    // the last reader to close folds the log into the file and removes it.
    // A file in WAL mode whose folder cannot take the log's index is read as
    // it is, unlocked: nobody can be writing it from there.
    writable_ = false;
    openFile(SQLITE_OPEN_READWRITE, false);
    try {
        prepareReader();
    } catch (const DatabaseError &) {
        const int code = sqlite3_extended_errcode(db_) & 0xFF;
        if (code != SQLITE_CANTOPEN && code != SQLITE_READONLY)
            throw;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        openFile(SQLITE_OPEN_READONLY, true);
        prepareReader();
    }
}

void RatingDatabase::prepareReader() const
{
    // A question reads a few hundred pages once each (a player's block and
    // identity, the index's lists of entries) and the trees' upper pages
    // again and again. A page read again from the system's cache costs less
    // than the fresh memory a larger cache takes for every new page: a first
    // touch of memory costs a new process more than the read itself (about
    // 11 against 3 µs on a virtual machine). So a reader's cache holds the
    // upper pages and reuses its memory for the rest.
    check(sqlite3_exec(db_, "PRAGMA cache_size=32;", nullptr, nullptr, nullptr));
    registerWordsTokenizer(db_, [this](int c) { this->fail(c); });
    checkVersion();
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

std::optional<std::int64_t> RatingDatabase::playersIn(Month month) const
{
    if (db_ == nullptr)
        return std::nullopt;
    Statement select(db_, "SELECT players FROM lists WHERE month = ?1", [this](int c) { fail(c); });
    select.bind(1, key(month));
    if (!select.step())
        return std::nullopt;
    return select.integer(0);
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
    return MonthReader(db_, [this](int c) { fail(c); }).find(fideId, key(month));
}

std::vector<HistoryEntry> RatingDatabase::history(std::int64_t fideId) const
{
    std::vector<HistoryEntry> history;
    if (db_ == nullptr)
        return history;
    const auto fail = [this](int c) { this->fail(c); };
    Statement select(db_, "SELECT month, edition FROM lists ORDER BY month", fail);
    MonthReader reader(db_, fail);
    const auto rating = [](const std::optional<ListedRating> &r) {
        return r ? std::optional<std::int32_t>(r->rating) : std::nullopt;
    };
    while (select.step()) {
        HistoryEntry h{monthOfKey(select.integer(0)), std::nullopt, std::nullopt, std::nullopt};
        if (const std::optional<MonthEntry> e = reader.entry(select.integer(1), fideId))
            h = {h.month, rating(e->standard), rating(e->rapid), rating(e->blitz)};
        history.push_back(h);
    }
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
