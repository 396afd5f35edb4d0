// The name search: which players of a month have every word of a query, in
// the answer's order (the highest standard rating first, unrated last,
// then by FIDE ID). The index of names is read in that very order, so a
// search stops at its limit, whatever the query; scanSearch reads every
// player of the month instead, the plain reference the index is held to.

#include "lists/database_schema.h"
#include "lists/month_reader.h"
#include "lists/name_words.h"
#include "lists/rating_database.h"
#include "lists/sqlite_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xadrelo::lists {

namespace {

// The index's query: every word as a prefix, quoted so that no character
// of a name is read as the query language's.
std::string matchExpression(const std::vector<std::string> &words)
{
    std::string expression;
    for (const std::string &word : words) {
        if (!expression.empty())
            expression += ' ';
        expression += '"';
        for (const char c : word)
            expression += c == '"' ? std::string("\"\"") : std::string(1, c);
        expression += "\"*";
    }
    return expression;
}

// The answer's order.
bool beforeInAnswer(const ListedPlayer &a, const ListedPlayer &b)
{
    const std::int32_t ra = sortRating(a), rb = sortRating(b);
    return ra != rb ? ra > rb : a.fideId < b.fideId;
}

// The index's entries that have the query's words, every edition's, in
// the order of their ranks (answerRank), the lower first.
class RankedEntries {
public:
    RankedEntries(sqlite3 *db, const std::vector<std::string> &query, const std::function<void(int)> &fail)
    {
        const std::string expression = matchExpression(query);
        // A word longer than the prefix indexes' is found by reading every
        // word it begins, whatever range is asked: where there are several
        // editions, all their entries are read at once then, and ordered
        // here. Otherwise each edition's range is read in order, and only
        // as far as the search needs.
        std::vector<std::int64_t> editions;
        for (Statement select(db, "SELECT edition FROM editions ORDER BY edition", fail); select.step();)
            editions.push_back(select.integer(0));
        const bool longWord = std::any_of(query.begin(), query.end(), [](const std::string &word) {
            return std::count_if(word.begin(), word.end(), [](char c) { return (c & 0xC0) != 0x80; }) >
                   kLongestIndexedPrefix;
        });
        if (longWord && editions.size() > 1) {
            gathering_ = true;
            Statement all(db, "SELECT rowid FROM names WHERE names MATCH ?1", fail);
            all.bind(1, expression);
            while (all.step())
                gathered_.push_back(all.integer(0));
            std::sort(gathered_.begin(), gathered_.end(), before);
            return;
        }
        for (const std::int64_t e : editions) {
            Edition stream{std::make_unique<Statement>(
                db, "SELECT rowid FROM names WHERE names MATCH ?1 AND rowid BETWEEN ?2 AND ?3 ORDER BY rowid", fail)};
            stream.entries->bind(1, expression).bind(2, firstSearchKey(e)).bind(3, lastSearchKey(e));
            if (stream.entries->step()) {
                stream.key = stream.entries->integer(0);
                streams_.push_back(std::move(stream));
            }
        }
        std::make_heap(streams_.begin(), streams_.end(), later);
    }

    // The next entry; false when there is none.
    bool next(std::int64_t &entry)
    {
        if (gathering_) {
            if (at_ == gathered_.size())
                return false;
            entry = gathered_[at_++];
            return true;
        }
        // An edition gives the rank of its next entry until it has none.
        if (streams_.empty())
            return false;
        std::pop_heap(streams_.begin(), streams_.end(), later);
        entry = streams_.back().key;
        if (streams_.back().entries->step()) {
            streams_.back().key = streams_.back().entries->integer(0);
            std::push_heap(streams_.begin(), streams_.end(), later);
        } else {
            streams_.pop_back();
        }
        return true;
    }

private:
    struct Edition {
        std::unique_ptr<Statement> entries;
        std::int64_t key = 0;
    };
    static bool before(std::int64_t a, std::int64_t b)
    {
        return answerRank(a) != answerRank(b) ? answerRank(a) < answerRank(b) : a < b;
    }
    static bool later(const Edition &a, const Edition &b) { return before(b.key, a.key); }

    std::vector<Edition> streams_;
    bool gathering_ = false;
    std::vector<std::int64_t> gathered_;
    std::size_t at_ = 0;
};

} // namespace

std::vector<ListedPlayer> RatingDatabase::search(std::string_view text, Month month, std::size_t limit) const
{
    std::vector<ListedPlayer> found;
    const std::vector<std::string> query = queryWords(text);
    if (db_ == nullptr || query.empty() || limit == 0)
        return found;
    const auto fail = [this](int c) { this->fail(c); };
    MonthReader reader(db_, fail);
    const std::optional<HeldEdition> held = reader.edition(key(month));
    if (!held)
        return found;
    RankedEntries entries(db_, query, fail);
    // The month's entries of the players found, by their place in the
    // answer, wait until no entry still to come can stand for a player
    // before them: an entry filed under a rating stands for a player of at
    // most that rating and the month's drift, except 0, the unrated's,
    // which is exact. A player's name is read, and checked to have the
    // words (the entry has the words of the name that was his when it was
    // written), only when his turn comes: most of those waiting never give
    // an answer.
    std::map<std::int64_t, MonthEntry> waiting;
    const auto give = [&](std::int64_t before) {
        while (!waiting.empty() && waiting.begin()->first < before && found.size() < limit) {
            const MonthEntry &e = waiting.begin()->second;
            ListedPlayer p = recordOf(e, reader.identity(e.identityEdition, e.id));
            if (wordsMatch(query, nameWords(p.name)))
                found.push_back(std::move(p));
            waiting.erase(waiting.begin());
        }
    };
    // An entry is a candidate: it stands for the month's player only where
    // the month files him under the entry's rating. The entries of one
    // player and rating, one per edition that wrote them, come together,
    // and are one candidate.
    std::int64_t asked = -1;
    for (std::int64_t entry = 0; found.size() < limit && entries.next(entry);) {
        if (answerRank(entry) == asked)
            continue;
        asked = answerRank(entry);
        const std::int32_t filed = ratingOfSearchKey(entry);
        give(filed == 0 || held->drift == 0 ? answerRank(entry)
                                            : answerRank(std::min(filed + held->drift, kHighestKeyRating), 0));
        if (found.size() == limit)
            break;
        const std::optional<MonthEntry> e = reader.entry(held->edition, idOfSearchKey(entry));
        if (e && e->indexed == filed)
            waiting.emplace(answerRank(sortRating(e->standard), e->id), *e);
    }
    give(std::numeric_limits<std::int64_t>::max());
    return found;
}

std::vector<ListedPlayer> RatingDatabase::scanSearch(std::string_view text, Month month, std::size_t limit) const
{
    std::vector<ListedPlayer> found;
    const std::vector<std::string> query = queryWords(text);
    if (db_ == nullptr || query.empty())
        return found;
    const auto fail = [this](int c) { this->fail(c); };
    MonthReader reader(db_, fail);
    const std::optional<HeldEdition> held = reader.edition(key(month));
    if (!held)
        return found;
    for (EditionEntries every(db_, held->edition, fail); every.current() != nullptr; every.advance()) {
        const MonthEntry &e = *every.current();
        ListedPlayer p = recordOf(e, reader.identity(e.identityEdition, e.id));
        if (wordsMatch(query, nameWords(p.name)))
            found.push_back(std::move(p));
    }
    std::sort(found.begin(), found.end(), beforeInAnswer);
    found.resize(std::min(found.size(), limit));
    return found;
}

bool isFideIdText(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<ListedPlayer> RatingDatabase::lookup(std::string_view text, Month month, std::size_t limit) const
{
    if (!isFideIdText(text))
        return search(text, month, limit);
    std::vector<ListedPlayer> found;
    // Longer than any FIDE ID, and than a 64-bit number may be: nobody.
    if (text.size() <= 12 && limit > 0)
        if (std::optional<ListedPlayer> p = find(std::stoll(std::string(text)), month))
            found.push_back(std::move(*p));
    return found;
}

} // namespace xadrelo::lists
