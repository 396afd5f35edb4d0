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
    // Each edition's entries in order, merged: the lowest rank first. An
    // edition gives the rank of its next entry until it has none.
    struct Edition {
        std::unique_ptr<Statement> entries;
        std::int64_t key = 0;
    };
    std::vector<Edition> streams;
    const std::string expression = matchExpression(query);
    Statement editions(db_, "SELECT edition FROM editions ORDER BY edition", fail);
    while (editions.step()) {
        const std::int64_t e = editions.integer(0);
        Edition stream{std::make_unique<Statement>(
            db_, "SELECT rowid FROM names WHERE names MATCH ?1 AND rowid BETWEEN ?2 AND ?3 ORDER BY rowid", fail)};
        stream.entries->bind(1, expression).bind(2, firstSearchKey(e)).bind(3, lastSearchKey(e));
        if (stream.entries->step()) {
            stream.key = stream.entries->integer(0);
            streams.push_back(std::move(stream));
        }
    }
    const auto later = [](const Edition &a, const Edition &b) {
        return answerRank(a.key) != answerRank(b.key) ? answerRank(a.key) > answerRank(b.key) : a.key > b.key;
    };
    std::make_heap(streams.begin(), streams.end(), later);
    // The answers found, by their place in the answer, wait until no entry
    // still to come can stand for a player before them: an entry filed
    // under a rating stands for a player of at most that rating and the
    // month's drift, except 0, the unrated's, which is exact.
    const auto rankOf = [](const ListedPlayer &p) { return answerRank(searchKey(sortRating(p), p.fideId, 0)); };
    std::multimap<std::int64_t, ListedPlayer> waiting;
    const auto give = [&](std::int64_t before) {
        while (!waiting.empty() && waiting.begin()->first < before && found.size() < limit) {
            found.push_back(std::move(waiting.begin()->second));
            waiting.erase(waiting.begin());
        }
    };
    // An entry is a candidate: it stands for the month's player only where
    // the month files him under the entry's rating, and names him only
    // where the month's name has the words (the entry has the words of the
    // name that was his when it was written). The entries of one player and
    // rating, one per edition that wrote them, come together, and are one
    // answer.
    std::int64_t asked = -1;
    while (!streams.empty() && found.size() < limit) {
        std::pop_heap(streams.begin(), streams.end(), later);
        const std::int64_t entry = streams.back().key;
        if (streams.back().entries->step()) {
            streams.back().key = streams.back().entries->integer(0);
            std::push_heap(streams.begin(), streams.end(), later);
        } else {
            streams.pop_back();
        }
        if (answerRank(entry) == asked)
            continue;
        asked = answerRank(entry);
        const std::int32_t filed = ratingOfSearchKey(entry);
        give(filed == 0 || held->drift == 0 ? answerRank(entry)
                                            : answerRank(searchKey(std::min(filed + held->drift, 4095), 0, 0)));
        if (found.size() == limit)
            break;
        const std::int64_t id = idOfSearchKey(entry);
        const std::optional<MonthEntry> e = reader.entry(held->edition, id);
        if (!e || e->indexed != filed)
            continue;
        ListedPlayer p = recordOf(*e, reader.identity(e->identityEdition, id));
        if (wordsMatch(query, nameWords(p.name)))
            waiting.emplace(rankOf(p), std::move(p));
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
