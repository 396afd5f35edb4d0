#include "cli/batch.h"

#include "arith/decimal_text.h"
#include "arith/errors.h"
#include "arith/fast_rating.h"
#include "cli/failure.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace xadrelo::cli {

std::string explainFigures(const RatingFigures &f)
{
    // Six-byte values are exactly doubles: 53 bits print them exactly.
    const auto sixBytes = [](const SixByteReal &x) { return shortestDecimal(x.load(), 53); };
    std::string text;
    text += "  n " + std::to_string(f.games) + "\n";
    text += "  W " + sixBytes(f.points) + "\n";
    text += "  S " + std::to_string(f.ratingSum) + "\n";
    text += "  A " + std::to_string(f.averageOpponent) + "\n";
    text += "  D " + std::to_string(f.difference) + "\n";
    text += "  P " + sixBytes(f.expectedPerGame) + "\n";
    text += "  We " + sixBytes(f.expectedTotal) + "\n";
    text += "  K " + std::to_string(f.k) + "\n";
    text += "  X " + shortestDecimal(f.unrounded, 64);
    return text;
}

namespace {

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string quotedForMessage(std::string_view text)
{
    if (text.size() <= kQuoteLimit)
        return escapedControls(text);
    // Cut at character boundaries where the text is UTF-8, so that the
    // shortened quote is as valid as the text was.
    std::size_t head = kQuoteLimit / 2;
    while (head > 0 && continuationByte(text[head]))
        --head;
    std::size_t tail = text.size() - kQuoteLimit / 2;
    while (tail < text.size() && continuationByte(text[tail]))
        ++tail;
    return escapedControls(text.substr(0, head)) + "…" + escapedControls(text.substr(tail));
}

namespace {

std::string lengthNote(std::string_view text)
{
    return text.size() > kQuoteLimit ? " (um texto de " + std::to_string(text.size()) + " bytes)" : "";
}

} // namespace

std::string conversionFailure(std::string_view text)
{
    std::string message = conversionMessage(quotedForMessage(text));
    message += lengthNote(text);
    return message;
}

std::string invalidResultFailure(std::string_view text)
{
    std::string message = invalidResultMessage(quotedForMessage(text));
    message += lengthNote(text);
    return message;
}

namespace {

std::string kReasonText(const FideFigures &f)
{
    switch (f.kReason) {
    case FideKReason::Junior:
        return "júnior com rating abaixo de 2300";
    case FideKReason::Given:
        return "--k";
    case FideKReason::Limited:
        return "limitado: partidas x K até 700";
    case FideKReason::Rating:
        break;
    }
    return f.k == 20 ? "rating abaixo de 2400" : "rating 2400 ou mais";
}

// Hands each game's rating and result fields to game, in order, until it
// returns false. tab is the TAB after the player's field; the line holds an
// even number of TABs.
template <class Game> void forEachGame(std::string_view line, std::size_t tab, Game game)
{
    while (tab != std::string_view::npos) {
        const std::size_t ratingEnd = line.find('\t', tab + 1);
        const std::string_view rating = line.substr(tab + 1, ratingEnd - tab - 1);
        tab = line.find('\t', ratingEnd + 1);
        const std::string_view result =
            line.substr(ratingEnd + 1, tab == std::string_view::npos ? std::string_view::npos : tab - ratingEnd - 1);
        if (!game(rating, result))
            return;
    }
}

// The player's rating, or nullopt with the line's error answered.
std::optional<std::int32_t> playerField(std::string_view player, std::string &out)
{
    const std::optional<std::int32_t> rating = tryParseWholeNumber(player);
    if (!rating)
        out += "error: " + conversionFailure(player);
    return rating;
}

// Answers a line's error, if it has one: the first bad field's, else an empty
// list of games.
bool answeredWithError(const std::optional<std::string> &error, std::int64_t games, std::string &out)
{
    if (!error && games > 0)
        return false;
    out += "error: ";
    out += error ? *error : std::string(kNoGamesMessage);
    return true;
}

// Our method over the games of a line, summed as they come.
void answerByAverage(std::string_view line, std::size_t tab, bool explain, std::string &out)
{
    const std::optional<std::int32_t> playerRating = playerField(line.substr(0, tab), out);
    if (!playerRating)
        return;
    RatingCalculation calculation(*playerRating);
    std::optional<std::string> error;
    forEachGame(line, tab, [&](std::string_view rating, std::string_view result) {
        const std::optional<std::int32_t> opponent = tryParseWholeNumber(rating);
        if (!opponent)
            error = conversionFailure(rating);
        else
            calculation.addGame(*opponent, result);
        return !error;
    });
    if (answeredWithError(error, calculation.games(), out))
        return;
    const RatingFigures figures = calculation.finish();
    out += wholeNumberText(figures.newRatingValue());
    if (explain) {
        out += '\n';
        out += explainFigures(figures);
    }
}

// FIDE's rule over the games of a line.
void answerByFide(std::string_view line, std::size_t tab, const BatchOptions &options, std::string &out)
{
    FideFields fields(options.givenK, options.explain);
    std::optional<std::string> error = fields.player(line.substr(0, tab));
    if (!error)
        forEachGame(line, tab, [&](std::string_view rating, std::string_view result) {
            error = fields.game(rating, result);
            return !error;
        });
    if (!answeredWithError(error, fields.games(), out))
        out += fields.answer();
}

// The performance and first rating of a line's fields.
void answerByPerformance(std::string_view line, std::size_t tab, bool explain, std::string &out)
{
    PerformanceFields fields;
    std::optional<std::string> error = fields.player(line.substr(0, tab));
    if (!error)
        forEachGame(line, tab, [&](std::string_view rating, std::string_view result) {
            error = fields.game(rating, result);
            return !error;
        });
    if (error)
        out += "error: " + *error;
    else
        out += fields.answer(explain);
}

std::string optionalNumberText(const std::optional<std::int64_t> &value)
{
    return value ? wholeNumberText(*value) : "";
}

} // namespace

// A FIDE rating's text: a whole number on the list, or the message.
std::optional<std::string> fideRatingFault(std::string_view text, bool opponent, std::int32_t &rating)
{
    const std::optional<std::int32_t> value = tryParseWholeNumber(text);
    if (!value)
        return conversionFailure(text);
    if (!onFideList(*value))
        return offFideListMessage(opponent, quotedForMessage(text)) + lengthNote(text);
    rating = *value;
    return std::nullopt;
}

std::optional<std::string> FideFields::player(std::string_view text)
{
    std::int32_t rating = 0;
    if (std::optional<std::string> fault = fideRatingFault(text, false, rating))
        return fault;
    calculation_.emplace(rating, false, givenK_);
    return std::nullopt;
}

std::optional<std::string> FideFields::game(std::string_view text, std::string_view result)
{
    std::int32_t rating = 0;
    if (std::optional<std::string> fault = fideRatingFault(text, true, rating))
        return fault;
    const std::optional<int> halves = fideResultHalves(result);
    if (!halves)
        return invalidResultFailure(result);
    const FideGameFigures game = calculation_->addGame(rating, *halves);
    if (explain_)
        gameLines_ += explainFideGame(calculation_->games(), game) + "\n";
    return std::nullopt;
}

std::string FideFields::answer() const
{
    const FideFigures figures = calculation_->finish();
    std::string text = wholeNumberText(figures.newRating);
    if (explain_) {
        text += '\n';
        text += explainFideFigures(figures, gameLines_);
    }
    return text;
}

std::optional<std::string> PerformanceFields::player(std::string_view rating)
{
    if (rating.empty())
        return std::nullopt;
    if (!tryParseWholeNumber(rating))
        return conversionFailure(rating);
    calculation_ = PerformanceCalculation(true);
    return std::nullopt;
}

std::optional<std::string> PerformanceFields::game(std::string_view rating, std::string_view result)
{
    const std::optional<std::int32_t> opponent = rating.empty() ? std::nullopt : tryParseWholeNumber(rating);
    if (!rating.empty() && !opponent)
        return conversionFailure(rating);
    const std::optional<GameOutcome> outcome = outcomeOfText(result);
    if (!outcome)
        return invalidResultFailure(result);
    if (countOf(*outcome, opponent.has_value()) == GameCount::Counts)
        calculation_.addGame(*opponent, halvesOf(*outcome));
    return std::nullopt;
}

std::string PerformanceFields::answer(bool explain) const
{
    const PerformanceFigures f = calculation_.finish();
    std::string text = optionalNumberText(f.performance) + '\t' + optionalNumberText(f.firstRating) + '\t' +
                       firstRatingNoteText(f.note);
    if (explain)
        text += '\n' + explainPerformance(f);
    return text;
}

std::string explainPerformance(const PerformanceFigures &f)
{
    std::string text = "  n " + std::to_string(f.games) + "\n  pontos " + halfPointsText(f.halves);
    if (f.performance) {
        text += "\n  soma dos ratings " + std::to_string(f.ratingSum);
        text += "\n  Ra " + wholeNumberText(*f.averageOpponent);
        text += "\n  p " + hundredthsText(*f.percent);
        text += "\n  dp " + wholeNumberText(*f.dp);
        text += "\n  Rp " + wholeNumberText(*f.performance);
    }
    if (f.hypotheticalGamesAdded) {
        text += "\n  com dois empates contra 1800: n " + std::to_string(f.firstRatingGames) + ", pontos " +
                halfPointsText(f.firstRatingHalves) + ", soma dos ratings " + std::to_string(f.firstRatingSum);
        text += "\n  Ra' " + std::to_string(f.firstRatingSum) + " / " + std::to_string(f.firstRatingGames);
        text += "\n  p' " + hundredthsText(f.firstRatingPercent);
        text += "\n  dp' " + wholeNumberText(f.firstRatingDp);
        text += "\n  Ru antes dos limites " + wholeNumberText(f.firstRatingUnlimited);
    }
    return text;
}

std::string explainFideGame(std::int64_t number, const FideGameFigures &g)
{
    const std::string pd = hundredthsText(g.expected);
    return "  partida " + std::to_string(number) + ": adversário " + std::to_string(g.opponentRating) + ", D " +
           std::to_string(g.difference) + ", PD " + pd + ", pontos " + halfPointsText(g.halves) + ", dR " +
           signedHundredthsText(g.change);
}

std::string explainFideFigures(const FideFigures &f, const std::string &gameLines)
{
    std::string text = gameLines;
    text += "  n " + std::to_string(f.games) + "\n";
    text += "  K " + std::to_string(f.k) + " (" + kReasonText(f) + ")\n";
    text += "  soma dR " + signedHundredthsText(f.sum) + "\n";
    text += "  variação " + signedHundredthsText(f.change) + "\n";
    text += "  novo rating " + wholeNumberText(f.newRating);
    return text;
}

void answerBatchLine(std::string_view line, const BatchOptions &options, std::string &out)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // A line is the player's field and two per game: an odd number of TABs
    // leaves a game half given, whatever its fields hold.
    if (std::count(line.begin(), line.end(), '\t') % 2 != 0) {
        out += "error: número ímpar de campos de partida";
        return;
    }
    const std::size_t tab = line.find('\t');
    if (options.performance)
        answerByPerformance(line, tab, options.explain, out);
    else if (options.fide)
        answerByFide(line, tab, options, out);
    else
        answerByAverage(line, tab, options.explain, out);
}

namespace {

// A rating field from p, leaving p at the TAB or the line's end after it:
// plain digits in the same pass that finds the field's end, any other field
// by the full conversion. Inlined into the line's loop: it is most of a
// batch's work.
[[gnu::always_inline]] inline std::optional<std::int32_t> ratingField(const char *&p, const char *end)
{
    const char *const start = p;
    // Nine digits cannot pass INT32_MAX; a longer field takes the full conversion.
    const char *const stop = end - p > 9 ? p + 9 : end;
    std::uint32_t value = 0;
    for (; p != stop; ++p) {
        const std::uint32_t digit = static_cast<std::uint32_t>(static_cast<unsigned char>(*p)) - '0';
        if (digit > 9)
            break;
        value = value * 10 + digit;
    }
    if (p != start && (p == end || *p == '\t'))
        return static_cast<std::int32_t>(value);
    const void *tab = std::memchr(p, '\t', static_cast<std::size_t>(end - p));
    p = tab != nullptr ? static_cast<const char *>(tab) : end;
    return tryParseWholeNumber(std::string_view(start, static_cast<std::size_t>(p - start)));
}

// A result field's half points, leaving p as ratingField does.
[[gnu::always_inline]] inline int resultField(const char *&p, const char *end)
{
    const char *const start = p;
    while (p != end && *p != '\t')
        ++p;
    return resultHalfPointsOf(std::string_view(start, static_cast<std::size_t>(p - start)));
}

// The answers waiting to be handed on, in one block of memory that the
// common answer, a number, is written into directly.
class AnswerBlock {
public:
    static constexpr std::size_t kSize = std::size_t(1) << 16;

    explicit AnswerBlock(const std::function<void(std::string_view)> &emit) : emit_(emit) {}

    // Room for n more bytes (n at most kSize), to write and then commit.
    char *room(std::size_t n)
    {
        if (kSize - used_ < n)
            flush();
        return data_.get() + used_;
    }
    void commit(const char *end) { used_ = static_cast<std::size_t>(end - data_.get()); }

    void put(std::string_view text)
    {
        if (text.size() > kSize - used_) {
            flush();
            if (text.size() > kSize) {
                emit_(text);
                return;
            }
        }
        std::memcpy(data_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }

    void flush()
    {
        emit_(std::string_view(data_.get(), used_));
        used_ = 0;
    }

private:
    const std::function<void(std::string_view)> &emit_;
    std::unique_ptr<char[]> data_ = std::make_unique<char[]>(kSize);
    std::size_t used_ = 0;
};

// The digits of a whole number, written at w, at most 20 bytes; returns
// their end.
char *writeWholeNumber(char *w, std::int64_t value)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    if (value >= 1000 && value <= 9999) { // most ratings: two pairs, no loop
        std::memcpy(w, kPairs + 2 * (value / 100), 2);
        std::memcpy(w + 2, kPairs + 2 * (value % 100), 2);
        return w + 4;
    }
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (value < 0)
        *w++ = '-';
    int digits = 1;
    for (std::uint64_t limit = 10; digits < 20 && magnitude >= limit; limit *= 10)
        ++digits;
    char *p = w + digits;
    char *const end = p;
    while (magnitude >= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * magnitude, 2);
    } else {
        *--p = static_cast<char>('0' + magnitude);
    }
    return end;
}

// The same and a newline, at most 21 bytes.
char *writeWholeNumberLine(char *w, std::int64_t value)
{
    char *const end = writeWholeNumber(w, value);
    *end = '\n';
    return end + 1;
}

// answerBatchLine by our method without explain, in one pass over the line:
// the fields are converted as their ends are found, and the first error in
// field order is kept while the TABs are still counted, since an odd count
// outranks every other error.
void answerAverageInOnePass(std::string_view line, AnswerBlock &out, std::string &message)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const char *p = line.data();
    const char *const end = p + line.size();
    std::string_view bad;
    bool failed = false;
    const auto fail = [&](const char *start) {
        failed = true;
        bad = std::string_view(start, static_cast<std::size_t>(p - start));
    };

    const std::optional<std::int32_t> player = ratingField(p, end);
    if (!player)
        fail(line.data());
    FastRatingCalculation calculation(player.value_or(0));
    std::int64_t tabs = 0;
    while (p != end && !failed) {
        ++p; // the TAB before a game's rating
        ++tabs;
        const char *const start = p;
        const std::optional<std::int32_t> opponent = ratingField(p, end);
        if (!opponent) {
            fail(start);
            break;
        }
        if (p == end)
            break; // a rating without its result: the count of TABs is odd
        ++p;
        ++tabs;
        calculation.addGame(*opponent, resultField(p, end));
    }
    if (failed)
        tabs += std::count(p, end, '\t');

    if (!failed && tabs % 2 == 0 && calculation.games() > 0) {
        out.commit(writeWholeNumberLine(out.room(21), calculation.newRatingValue()));
        return;
    }
    message = "error: ";
    if (tabs % 2 != 0)
        message += "número ímpar de campos de partida";
    else if (failed)
        message += conversionFailure(bad);
    else
        message += kNoGamesMessage;
    message += '\n';
    out.put(message);
}

// answerBatchLine with --performance and without explain, in one pass over
// the line as answerAverageInOnePass does.
void answerPerformanceInOnePass(std::string_view line, AnswerBlock &out, std::string &message)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const char *p = line.data();
    const char *const end = p + line.size();
    std::string_view bad;
    bool failed = false;
    bool badResult = false;
    const auto fail = [&](const char *start, bool result) {
        failed = true;
        badResult = result;
        bad = std::string_view(start, static_cast<std::size_t>(p - start));
    };
    // An empty rating field is a player or opponent without a rating.
    const auto rated = [&] { return p != end && *p != '\t'; };

    const bool playerRated = rated();
    if (playerRated && !ratingField(p, end))
        fail(line.data(), false);
    PerformanceCalculation calculation(playerRated);
    std::int64_t tabs = 0;
    while (p != end && !failed) {
        ++p; // the TAB before a game's rating
        ++tabs;
        const char *const start = p;
        std::optional<std::int32_t> opponent;
        if (rated()) {
            opponent = ratingField(p, end);
            if (!opponent) {
                fail(start, false);
                break;
            }
        }
        if (p == end)
            break; // a rating without its result: the count of TABs is odd
        ++p;
        ++tabs;
        const char *const resultStart = p;
        const void *tab = std::memchr(p, '\t', static_cast<std::size_t>(end - p));
        p = tab != nullptr ? static_cast<const char *>(tab) : end;
        const std::optional<GameOutcome> outcome =
            outcomeOfText(std::string_view(resultStart, static_cast<std::size_t>(p - resultStart)));
        if (!outcome) {
            fail(resultStart, true);
            break;
        }
        if (countOf(*outcome, opponent.has_value()) == GameCount::Counts)
            calculation.addGame(*opponent, halvesOf(*outcome));
    }
    if (failed)
        tabs += std::count(p, end, '\t');

    if (!failed && tabs % 2 == 0) {
        const PerformanceFigures f = calculation.finish();
        const std::string_view note = firstRatingNoteText(f.note);
        char *w = out.room(64);
        if (f.performance)
            w = writeWholeNumber(w, *f.performance);
        *w++ = '\t';
        if (f.firstRating)
            w = writeWholeNumber(w, *f.firstRating);
        *w++ = '\t';
        std::memcpy(w, note.data(), note.size());
        w += note.size();
        *w++ = '\n';
        out.commit(w);
        return;
    }
    message = "error: ";
    if (tabs % 2 != 0)
        message += "número ímpar de campos de partida";
    else if (badResult)
        message += invalidResultFailure(bad);
    else
        message += conversionFailure(bad);
    message += '\n';
    out.put(message);
}

} // namespace

namespace {

// Reads what is there, up to size bytes; 0 at the end. Before a read that
// would wait (a person typing, a program waiting for an answer before it
// writes the next line), the answers so far are handed over, so that no one
// waits for the other. A file is always ready: no extra write for it.
class ChunkReader {
public:
    ChunkReader(std::FILE *in, AnswerBlock &out, const std::function<void()> &waiting)
        : in_(in), fd_(::fileno(in)), out_(out), waiting_(waiting)
    {
    }

    std::size_t read(char *buffer, std::size_t size, std::int64_t answered)
    {
        if (fd_ < 0) { // a stream with no descriptor (in memory): read as stdio does
            const std::size_t got = std::fread(buffer, 1, size, in_);
            if (got == 0 && std::ferror(in_))
                fail(errno, answered);
            return got;
        }
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, 0) == 0) {
            out_.flush();
            if (waiting_)
                waiting_();
        }
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                fail(errno, answered);
        }
    }

private:
    [[noreturn]] void fail(int error, std::int64_t answered)
    {
        // Every answer already computed goes out first, so that the user
        // knows where to resume.
        out_.flush();
        throw BatchReadError{answered, error};
    }

    std::FILE *in_;
    int fd_;
    AnswerBlock &out_;
    const std::function<void()> &waiting_;
};

} // namespace

void answerBatchStream(std::FILE *in, const BatchOptions &options, const std::function<void(std::string_view)> &emit,
                       const std::function<void()> &waiting)
{
    std::vector<char> chunk(1 << 20);
    std::string partial; // a line that runs past the end of a chunk
    AnswerBlock out(emit);
    ChunkReader reader(in, out, waiting);
    std::string text; // an answer that is not a plain number
    std::int64_t answered = 0;
    const bool onePass = !options.explain && !options.fide;
    const auto answer = [&](std::string_view line) {
        if (onePass && options.performance) {
            answerPerformanceInOnePass(line, out, text);
        } else if (onePass) {
            answerAverageInOnePass(line, out, text);
        } else {
            text.clear();
            answerBatchLine(line, options, text);
            text += '\n';
            out.put(text);
        }
        ++answered;
    };

    bool lfEndsLastLine = false; // the chunk before ended in CR: a LF now is that CRLF's
    for (bool first = true;; first = false) {
        const std::size_t got = reader.read(chunk.data(), chunk.size(), answered);
        if (got == 0)
            break;
        std::string_view data(chunk.data(), got);
        if (first && data.starts_with("\xEF\xBB\xBF")) // what spreadsheets put before UTF-8 text
            data.remove_prefix(3);
        std::size_t start = 0;
        if (lfEndsLastLine && data.starts_with('\n'))
            start = 1;
        lfEndsLastLine = false;
        // Lines end in LF, CRLF or a CR alone, as in tournament reports. A CR
        // is rare: it is looked for once, and again only once passed.
        std::size_t cr = data.find('\r', start);
        for (;;) {
            const std::size_t lf = data.find('\n', start);
            const std::size_t end = std::min(cr, lf);
            if (end == std::string_view::npos)
                break;
            std::size_t next = end + 1;
            if (end == cr) {
                if (next < data.size() && data[next] == '\n')
                    ++next;
                else if (next == data.size())
                    lfEndsLastLine = true;
                cr = data.find('\r', next);
            }
            if (partial.empty()) {
                answer(data.substr(start, end - start));
            } else {
                partial.append(data.substr(start, end - start));
                answer(partial);
                partial.clear();
                partial.shrink_to_fit(); // one runaway line must not keep its memory for the rest
            }
            start = next;
        }
        partial.append(data.substr(start));
    }
    if (!partial.empty()) // a last line without its end
        answer(partial);
    out.flush();
}

} // namespace xadrelo::cli
