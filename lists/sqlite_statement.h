#pragma once

// SQLite's statements and transactions as the database uses them: a
// statement prepared once and run for many rows, its faults handed to the
// database's own words; a transaction rolled back unless committed.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace xadrelo::lists {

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
    Statement &bindBlob(int index, std::string_view bytes)
    {
        check(sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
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
    sqlite3_stmt *handle() const { return statement_; }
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
    // The column's bytes as SQLite holds them until the next step.
    std::string_view blob(int column) const
    {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement_, column));
        return bytes == nullptr
                   ? std::string_view()
                   : std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }
    std::string text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement_, column));
        return bytes == nullptr
                   ? std::string()
                   : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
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

} // namespace xadrelo::lists
