#include "lists/database_schema.h"

#include "lists/sqlite_statement.h"

#include <cstring>

namespace xadrelo::lists {

ListedPlayer readIdentity(const Statement &statement, int column, std::int64_t id)
{
    ListedPlayer p;
    p.fideId = id;
    p.name = statement.text(column);
    p.federation = statement.text(column + 1);
    p.sex = statement.text(column + 2);
    p.title = statement.text(column + 3);
    p.womenTitle = statement.text(column + 4);
    p.otherTitles = statement.text(column + 5);
    p.foaTitle = statement.text(column + 6);
    p.birthYear = statement.optional(column + 7);
    p.flag = statement.text(column + 8);
    return p;
}

void bindIdentity(Statement &statement, int index, const ListedPlayer &p)
{
    statement.bind(index, p.name);
    statement.bind(index + 1, p.federation);
    statement.bind(index + 2, p.sex);
    statement.bind(index + 3, p.title);
    statement.bind(index + 4, p.womenTitle);
    statement.bind(index + 5, p.otherTitles);
    statement.bind(index + 6, p.foaTitle);
    statement.bind(index + 7, p.birthYear ? std::optional<std::int32_t>(*p.birthYear) : std::nullopt);
    statement.bind(index + 8, p.flag);
}

namespace {

// The tokenizer: one instance serves every table, it keeps no state.
int createTokenizer(void *, const char **, int, Fts5Tokenizer **tokenizer)
{
    static int instance = 0;
    *tokenizer = reinterpret_cast<Fts5Tokenizer *>(&instance);
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer *)
{
}

int tokenize(Fts5Tokenizer *, void *context, int, const char *text, int length,
             int (*token)(void *, int, const char *, int, int, int))
{
    for (int start = 0; start < length;) {
        const void *space = std::memchr(text + start, ' ', static_cast<std::size_t>(length - start));
        const int end = space == nullptr ? length : static_cast<int>(static_cast<const char *>(space) - text);
        if (end > start)
            if (const int code = token(context, 0, text + start, end - start, start, end); code != SQLITE_OK)
                return code;
        start = end + 1;
    }
    return SQLITE_OK;
}

fts5_tokenizer kWordsTokenizer = {createTokenizer, deleteTokenizer, tokenize};

} // namespace

void registerWordsTokenizer(sqlite3 *db, const std::function<void(int)> &fail)
{
    fts5_api *api = nullptr;
    {
        Statement ask(db, "SELECT fts5(?1)", fail);
        if (const int code = sqlite3_bind_pointer(ask.handle(), 1, &api, "fts5_api_ptr", nullptr); code != SQLITE_OK)
            fail(code);
        ask.step();
    }
    if (api == nullptr)
        fail(SQLITE_ERROR);
    if (const int code = api->xCreateTokenizer(api, "xadrelo_words", nullptr, &kWordsTokenizer, nullptr);
        code != SQLITE_OK)
        fail(code);
}

} // namespace xadrelo::lists
