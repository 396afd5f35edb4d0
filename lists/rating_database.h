#pragma once

// The program's own database of FIDE rating lists: one SQLite file holding
// every imported month side by side. A player's name, federation and titles
// are kept once until they change, and a month adds a few bytes of ratings
// a player, so a year of lists takes little more than twice one. Nothing
// above this class writes SQL.

#include "fault/fault.h"
#include "lists/list_reader.h"
#include "lists/listed_player.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace xadrelo::lists {

// A database that cannot be used: the whole line the user sees, led by the
// database's path. Whoever asks the database may meet it at any question,
// not only at opening.
class DatabaseError : public fault::Fault {
public:
    using fault::Fault::Fault;
};

// A list whose month neither its header nor its file's name says, imported
// without one: told apart by the importers, who ask for the month (the
// window) or say how to give it (the shell).
class MonthUnknown : public fault::Fault {
public:
    MonthUnknown() : fault::Fault("o arquivo não diz de que mês é a lista") {}
};

// A list of a month the database already holds (some of the ratings the
// list gives), imported without leave to replace it: the month and how
// many players it holds. The database is unchanged.
class MonthHeld : public fault::Fault {
public:
    MonthHeld(Month month, std::int64_t players)
        : fault::Fault("a lista do mês já foi importada"), month_(month), players_(players)
    {
    }
    Month month() const { return month_; }
    std::int64_t players() const { return players_; }

private:
    Month month_;
    std::int64_t players_;
};

// Whether an import may replace a month already held.
enum class WhenHeld {
    Refuse,  // raise MonthHeld
    Replace, // the month's earlier import of the same ratings goes
};

struct ImportSummary {
    std::int64_t players = 0; // records read from the file
    Month month;
    ListContents contents;
};

// How far an import is.
struct ImportProgress {
    std::int64_t players = 0;     // records read so far
    std::uint64_t bytesRead = 0;  // of the list's text (a zipped list's unpacked)
    std::uint64_t bytesTotal = 0; // 0 when unknown
    // Once the whole list is read, how many of its players are written into
    // the database (by FIDE ID; then the index of names, told as all).
    std::int64_t written = 0;
};

struct HistoryEntry {
    Month month;
    std::optional<std::int32_t> standard;
    std::optional<std::int32_t> rapid;
    std::optional<std::int32_t> blitz;
};

class RatingDatabase {
public:
    // $XDG_DATA_HOME/xadrelo/listas-fide.sqlite, or under
    // ~/.local/share when XDG_DATA_HOME is unset or empty.
    static std::string defaultPath();

    // Opens the database at path. A database that does not exist yet is an
    // empty one: it is created by the first import only.
    explicit RatingDatabase(std::string path);
    ~RatingDatabase();
    RatingDatabase(const RatingDatabase &) = delete;
    RatingDatabase &operator=(const RatingDatabase &) = delete;

    const std::string &path() const { return path_; }

    // Imports the list at listPath as the list of its month (from its header
    // or its name; month, when given, must agree, and is needed when neither
    // says). A month already held is refused (MonthHeld) or replaced, as
    // whenHeld says: its earlier import of the same ratings goes whole; a
    // single-type list replaces that type only, so the standard, rapid and
    // blitz lists of a month add up to its combined list. One transaction:
    // on any failure, kill or full disk the database answers as before.
    // progress is told how far the import is after every player read, then
    // as they are written; an exception it raises ends the import so, the
    // database untouched.
    ImportSummary importList(const std::string &listPath, std::optional<Month> month,
                             const std::function<void(const ImportProgress &)> &progress = {},
                             WhenHeld whenHeld = WhenHeld::Replace);

    // Raises DatabaseError when another import holds the database now,
    // asked without waiting for it: a window says so at once rather than
    // after the wait an import gives it. Nothing when there is no database.
    void checkNoImportRunning() const;

    // The imported months, oldest first.
    std::vector<Month> months() const;
    // How many players the month's list holds; nullopt when the month was
    // not imported. What a window asks before an import replaces a month.
    std::optional<std::int64_t> playersIn(Month month) const;
    // The latest imported month not after notAfter.
    std::optional<Month> monthInForce(Month notAfter) const;

    std::optional<ListedPlayer> find(std::int64_t fideId, Month month) const;
    // The players of the month whose names every word of text begins a word
    // of (see name_words.h): at most limit, the highest standard rating
    // first (unrated last), then by FIDE ID. Read from the index of names.
    std::vector<ListedPlayer> search(std::string_view text, Month month, std::size_t limit = 100) const;
    // The same answer from every player of the month read in turn: the
    // plain reference search is held to.
    std::vector<ListedPlayer> scanSearch(std::string_view text, Month month, std::size_t limit = 100) const;
    // A player asked for as people type one: by FIDE ID when text is all
    // digits, else by the words of the name (search).
    std::vector<ListedPlayer> lookup(std::string_view text, Month month, std::size_t limit = 100) const;
    // Every imported month, oldest first, with the player's ratings in it.
    std::vector<HistoryEntry> history(std::int64_t fideId) const;

private:
    friend class Import;
    // Opens the file for reading only (a database another user owns, or in
    // a read-only home, still answers), or for an import, creating it.
    void open(bool write) const;
    void openFile(int flags, bool immutable) const;
    void prepareReader() const;
    void checkVersion() const;
    [[noreturn]] void fail(int code) const;
    void check(int code) const;

    std::string path_;
    mutable sqlite3 *db_ = nullptr;
    mutable bool writable_ = false;
};

// Whether lookup reads the text as a FIDE ID: all digits.
bool isFideIdText(std::string_view text);

// One month of the database as the list in force.
class DatabaseList : public PlayerList {
public:
    DatabaseList(const RatingDatabase &database, Month month) : database_(&database), month_(month) {}
    Month month() const override { return month_; }
    std::optional<ListedPlayer> find(std::int64_t fideId) const override { return database_->find(fideId, month_); }

private:
    const RatingDatabase *database_;
    Month month_;
};

// The list in force for what starts in a month (an event, a period): the
// latest list the database at path holds of a month not after it, which
// keeps that database open. nullptr when there is none.
std::unique_ptr<PlayerList> listInForce(Month month, const std::string &path = RatingDatabase::defaultPath());

} // namespace xadrelo::lists
