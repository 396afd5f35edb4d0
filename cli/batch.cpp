#include "cli/batch.h"

#include "arith/decimal_text.h"
#include "arith/errors.h"
#include "arith/fast_rating.h"
#include "cli/failure.h"

#include <algorithm>
#include <bit>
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

// A line is the player's field and two per game: an odd number of TABs
// leaves a game half given, whatever its fields hold.
constexpr std::string_view kOddFieldsMessage = "número ímpar de campos de partida";

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

namespace {

// A field as a message quotes it, from its ends: whole up to kQuoteLimit
// bytes, else its first and last bytes around "…", cut at character
// boundaries where the text is UTF-8 so that the quote is as valid as the
// text was.
std::string quoted(const BatchField &field)
{
    if (field.size <= kQuoteLimit)
        return escapedControls(field.head);
    std::size_t head = kQuoteLimit / 2;
    while (head > 0 && continuationByte(field.head[head]))
        --head;
    std::size_t tail = field.tail.size() - kQuoteLimit / 2;
    while (tail < field.tail.size() && continuationByte(field.tail[tail]))
        ++tail;
    return escapedControls(field.head.substr(0, head)) + "…" + escapedControls(field.tail.substr(tail));
}

std::string lengthNote(std::size_t size)
{
    return size > kQuoteLimit ? " (um texto de " + std::to_string(size) + " bytes)" : "";
}

} // namespace

std::string quotedForMessage(std::string_view text)
{
    return quoted(BatchField::of(text));
}

std::string conversionFailure(const BatchField &field)
{
    return conversionMessage(quoted(field)) + lengthNote(field.size);
}

std::string conversionFailure(std::string_view text)
{
    return conversionFailure(BatchField::of(text));
}

std::string invalidResultFailure(const BatchField &field)
{
    return invalidResultMessage(quoted(field)) + lengthNote(field.size);
}

std::string invalidResultFailure(std::string_view text)
{
    return invalidResultFailure(BatchField::of(text));
}

void WholeNumberReader::add(std::string_view piece)
{
    // The conversion's rules, a character at a time: leading spaces, then
    // "$" and at most 32 bits of hexadecimal digits, or a sign and decimal
    // digits within the 32-bit range; nothing after.
    for (const char ch : piece) {
        const auto c = static_cast<std::uint32_t>(static_cast<unsigned char>(ch));
        switch (state_) {
        case State::Spaces:
            if (c == ' ')
                continue;
            if (c == '$') {
                state_ = State::Dollar;
                continue;
            }
            negative_ = c == '-';
            state_ = State::Sign;
            if (c == '-' || c == '+')
                continue;
            [[fallthrough]];
        case State::Sign:
        case State::Decimal: {
            const std::uint64_t limit = negative_ ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1;
            if (c - '0' > 9 || (magnitude_ = magnitude_ * 10 + (c - '0')) > limit) {
                state_ = State::Failed;
                return;
            }
            state_ = State::Decimal;
            continue;
        }
        case State::Dollar:
        case State::Hex: {
            std::uint32_t digit;
            if (c - '0' <= 9)
                digit = c - '0';
            else if ((c | 0x20) - 'a' <= 5)
                digit = (c | 0x20) - 'a' + 10;
            else {
                state_ = State::Failed;
                return;
            }
            if ((magnitude_ = magnitude_ * 16 + digit) > 0xFFFFFFFFu) {
                state_ = State::Failed;
                return;
            }
            state_ = State::Hex;
            continue;
        }
        case State::Failed:
            return;
        }
    }
}

std::optional<std::int32_t> WholeNumberReader::value() const
{
    if (state_ == State::Hex) // all 32 bits may be used, read as two's complement
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude_));
    if (state_ == State::Decimal)
        return static_cast<std::int32_t>(negative_ ? -static_cast<std::int64_t>(magnitude_)
                                                   : static_cast<std::int64_t>(magnitude_));
    return std::nullopt;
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
    case FideKReason::Listed:
        return "lista da FIDE";
    case FideKReason::Rating:
        break;
    }
    return f.k == 20 ? "rating abaixo de 2400" : "rating 2400 ou mais";
}

std::string optionalNumberText(const std::optional<std::int64_t> &value)
{
    return value ? wholeNumberText(*value) : "";
}

} // namespace

// A FIDE rating's field: a whole number on the list, or the message.
std::optional<std::string> fideRatingFault(const BatchField &field, bool opponent, std::int32_t &rating)
{
    if (!field.number)
        return conversionFailure(field);
    if (!onFideList(*field.number))
        return offFideListMessage(opponent, quoted(field)) + lengthNote(field.size);
    rating = *field.number;
    return std::nullopt;
}

std::optional<std::string> FideFields::player(const BatchField &text)
{
    std::int32_t rating = 0;
    if (std::optional<std::string> fault = fideRatingFault(text, false, rating))
        return fault;
    calculation_.emplace(rating, false, givenK_);
    return std::nullopt;
}

std::optional<std::string> FideFields::game(const BatchField &text, const BatchField &result)
{
    std::int32_t rating = 0;
    if (std::optional<std::string> fault = fideRatingFault(text, true, rating))
        return fault;
    const std::optional<int> halves = result.whole() ? fideResultHalves(result.head) : std::nullopt;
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

std::optional<std::string> PerformanceFields::player(const BatchField &rating)
{
    if (rating.size == 0)
        return std::nullopt;
    if (!rating.number)
        return conversionFailure(rating);
    calculation_ = PerformanceCalculation(true);
    return std::nullopt;
}

std::optional<std::string> PerformanceFields::game(const BatchField &rating, const BatchField &result)
{
    const std::optional<std::int32_t> opponent = rating.number;
    if (rating.size != 0 && !opponent)
        return conversionFailure(rating);
    const std::optional<GameOutcome> outcome = result.whole() ? outcomeOfText(result.head) : std::nullopt;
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

namespace {

// A line's answer from its fields, fed in order as they come: the player's
// rating, then each game's rating and result. Only running sums are kept (and,
// for --fide --explain, the lines its answer prints for each game). The
// first bad field in order gives the answer; the fields after it are only
// counted, since a line with a game half given is wrong whatever they hold.
class LineAnswerer {
public:
    explicit LineAnswerer(const BatchOptions &options) : options_(options), fide_(options.givenK, options.explain) {}

    void player(const BatchField &field)
    {
        if (options_.performance)
            error_ = performance_.player(field);
        else if (options_.fide)
            error_ = fide_.player(field);
        else if (!field.number)
            error_ = conversionFailure(field);
        else
            average_.emplace(*field.number);
    }

    void game(const BatchField &rating, const BatchField &result)
    {
        if (error_)
            return;
        if (options_.performance) {
            error_ = performance_.game(rating, result);
        } else if (options_.fide) {
            error_ = fide_.game(rating, result);
        } else if (!rating.number) {
            error_ = conversionFailure(rating);
        } else {
            // Any text but the two of a loss and a draw is a win: a long one too.
            static constexpr std::string_view kWin = "1";
            average_->addGame(*rating.number, result.whole() ? result.head : kWin);
        }
    }

    // The answer, without its newline; oddFields: the line ended with a
    // game's rating and no result.
    void finish(bool oddFields, std::string &out) const
    {
        if (oddFields) {
            out += "error: " + std::string(kOddFieldsMessage);
            return;
        }
        if (error_) {
            out += "error: " + *error_;
            return;
        }
        if (options_.performance) {
            out += performance_.answer(options_.explain);
            return;
        }
        const std::int64_t games = options_.fide ? fide_.games() : average_->games();
        if (games == 0) {
            out += "error: " + std::string(kNoGamesMessage);
            return;
        }
        if (options_.fide) {
            out += fide_.answer();
            return;
        }
        const RatingFigures figures = average_->finish();
        out += wholeNumberText(figures.newRatingValue());
        if (options_.explain) {
            out += '\n';
            out += explainFigures(figures);
        }
    }

private:
    const BatchOptions &options_;
    std::optional<std::string> error_;
    std::optional<RatingCalculation> average_;
    FideFields fide_;
    PerformanceFields performance_;
};

} // namespace

void answerBatchLine(std::string_view line, const BatchOptions &options, std::string &out)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // A line is the player's field and two per game: an odd number of TABs
    // leaves a game half given, whatever its fields hold.
    if (std::count(line.begin(), line.end(), '\t') % 2 != 0) {
        out += "error: " + std::string(kOddFieldsMessage);
        return;
    }
    LineAnswerer answerer(options);
    std::size_t tab = line.find('\t');
    answerer.player(BatchField::of(line.substr(0, tab)));
    while (tab != std::string_view::npos) {
        const std::size_t ratingEnd = line.find('\t', tab + 1);
        const std::string_view rating = line.substr(tab + 1, ratingEnd - tab - 1);
        tab = line.find('\t', ratingEnd + 1);
        const std::string_view result =
            line.substr(ratingEnd + 1, tab == std::string_view::npos ? std::string_view::npos : tab - ratingEnd - 1);
        answerer.game(BatchField::of(rating), BatchField::of(result));
    }
    answerer.finish(false, out);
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

// A result field's half points, leaving p as ratingField does. The texts a
// batch is made of are told apart where they stand, ended by a TAB or the
// line's end; any other is classified whole.
[[gnu::always_inline]] inline int resultField(const char *&p, const char *end)
{
    static constexpr char kDraw[] = "1/2 - 1/2";
    constexpr std::ptrdiff_t kDrawSize = sizeof kDraw - 1;
    const char *const start = p;
    if (p == end || *p == '\t')
        return 2; // empty: a win
    if (p + 1 == end || p[1] == '\t') {
        ++p;
        return *start == '0' ? 0 : 2;
    }
    if (end - p >= kDrawSize && std::memcmp(p, kDraw, kDrawSize) == 0 &&
        (end - p == kDrawSize || p[kDrawSize] == '\t')) {
        p += kDrawSize;
        return 1;
    }
    while (p != end && *p != '\t')
        ++p;
    return resultHalfPointsOf(std::string_view(start, static_cast<std::size_t>(p - start)));
}

// A rating of four plain digits and the TAB after it, as nearly every rating
// field of a batch is: true with its value, p left at the TAB; false, p
// unmoved, for any other field, which ratingField reads. Four digits need no
// range check and no search for the field's end, and are read as one word.
[[gnu::always_inline]] inline bool fourDigitRating(const char *&p, const char *end, std::int32_t &value)
{
    if (end - p < 5 || p[4] != '\t')
        return false;
    std::uint32_t x;
    std::memcpy(&x, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        x = __builtin_bswap32(x); // the first byte lowest, as below
    // A digit's high nibble is 3, and adding 6 leaves it 3. A carry out of a
    // byte comes only from a byte at least 0xFA, itself no digit, and reaches
    // only the bytes after it: the lowest byte that is no digit always fails.
    if ((x & 0xF0F0F0F0u) != 0x30303030u || ((x + 0x06060606u) & 0xF0F0F0F0u) != 0x30303030u)
        return false;
    x -= 0x30303030u;                          // bytes d0 d1 d2 d3, d0 lowest
    x = ((x * 10) + (x >> 8)) & 0x00FF00FFu;   // d0d1 and d2d3, each below 100: no carries
    x = ((x * 100) + (x >> 16)) & 0x0000FFFFu; // d0d1 * 100 + d2d3
    value = static_cast<std::int32_t>(x);
    p += 4;
    return true;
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

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// writeWholeNumber for any value; out of line, since ratings of four digits
// (nearly all) never come here.
[[gnu::noinline]] char *writeAnyWholeNumber(char *w, std::int64_t value)
{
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
        std::memcpy(p, kDigitPairs + 2 * (magnitude % 100), 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * magnitude, 2);
    } else {
        *--p = static_cast<char>('0' + magnitude);
    }
    return end;
}

// The digits of a whole number, written at w, at most 20 bytes; returns
// their end.
[[gnu::always_inline]] inline char *writeWholeNumber(char *w, std::int64_t value)
{
    if (value >= 1000 && value <= 9999) { // most ratings: two pairs, no loop
        std::memcpy(w, kDigitPairs + 2 * (value / 100), 2);
        std::memcpy(w + 2, kDigitPairs + 2 * (value % 100), 2);
        return w + 4;
    }
    return writeAnyWholeNumber(w, value);
}

// The same and a newline, at most 21 bytes.
[[gnu::always_inline]] inline char *writeWholeNumberLine(char *w, std::int64_t value)
{
    char *const end = writeWholeNumber(w, value);
    *end = '\n';
    return end + 1;
}

// A line's error answer, by a reader in one pass: message is the room it is
// made in, kept from line to line.
void putLineError(const std::string &error, AnswerBlock &out, std::string &message)
{
    message = "error: ";
    message += error;
    message += '\n';
    out.put(message);
}

// answerBatchLine by our method without explain for the common line, every
// rating four plain digits and a game at least: its answer written and true;
// false, nothing written, for any other line. Nothing in such a line can be
// an error, so that no error is looked for, no TAB counted, and the line's
// end found by the fields themselves.
[[gnu::always_inline]] inline bool answerPlainAverageLine(std::string_view line, AnswerBlock &out)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const char *p = line.data();
    const char *const end = p + line.size();
    std::int32_t rating;
    if (!fourDigitRating(p, end, rating))
        return false;
    FastRatingCalculation calculation(rating);
    do {
        ++p; // the TAB before a game's rating
        if (!fourDigitRating(p, end, rating))
            return false;
        ++p; // the TAB before its result, which fourDigitRating saw
        calculation.addGame(rating, resultField(p, end));
    } while (p != end);
    out.commit(writeWholeNumberLine(out.room(21), calculation.newRatingValue()));
    return true;
}

// answerBatchLine by our method without explain, in one pass over the line:
// the fields are converted as their ends are found, and the first error in
// field order is kept while the TABs are still counted, since an odd count
// outranks every other error. Out of line: answerPlainAverageLine takes
// nearly every line, and its path stays short without this one's state.
[[gnu::noinline]] void answerAverageInOnePass(std::string_view line, AnswerBlock &out, std::string &message)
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
    putLineError(tabs % 2 != 0 ? std::string(kOddFieldsMessage)
                 : failed      ? conversionFailure(bad)
                               : std::string(kNoGamesMessage),
                 out, message);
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
        while (p != end && *p != '\t') // a few bytes: a loop beats a call to memchr
            ++p;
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
    putLineError(tabs % 2 != 0 ? std::string(kOddFieldsMessage)
                 : badResult   ? invalidResultFailure(bad)
                               : conversionFailure(bad),
                 out, message);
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

namespace {

// A field being read across chunks: its first and last BatchField::kKept
// bytes, its length and its number as read so far, whatever its length.
class FieldBuffer {
public:
    void add(std::string_view piece)
    {
        size_ += piece.size();
        number_.add(piece);
        if (head_.size() < BatchField::kKept)
            head_.append(piece.substr(0, BatchField::kKept - head_.size()));
        tail_.append(piece.size() > BatchField::kKept ? piece.substr(piece.size() - BatchField::kKept) : piece);
        if (tail_.size() > 2 * BatchField::kKept)
            tail_.erase(0, tail_.size() - BatchField::kKept);
    }

    BatchField field() const
    {
        const std::string_view tail(tail_);
        return {head_, tail.substr(tail.size() - std::min(tail.size(), BatchField::kKept)), size_, number_.value()};
    }

    void clear()
    {
        head_.clear();
        tail_.clear();
        size_ = 0;
        number_.reset();
    }

private:
    std::string head_, tail_;
    std::size_t size_ = 0;
    WholeNumberReader number_;
};

// A line that runs past a read chunk, answered field by field as it streams
// past, so that memory does not grow with its length.
class StreamedLine {
public:
    explicit StreamedLine(const BatchOptions &options) : answerer_(options) {}

    // More of the line, with no line end in it.
    void add(std::string_view piece)
    {
        for (std::size_t tab; (tab = piece.find('\t')) != std::string_view::npos; piece.remove_prefix(tab + 1)) {
            current_.add(piece.substr(0, tab));
            endField();
        }
        current_.add(piece);
    }

    void finish(std::string &out)
    {
        endField();
        // The player's field and two a game: an even count leaves a game's
        // rating without its result.
        answerer_.finish(fields_ % 2 == 0, out);
    }

private:
    void endField()
    {
        if (fields_ == 0)
            answerer_.player(current_.field());
        else if (fields_ % 2 == 1)
            std::swap(rating_, current_); // kept until its result comes
        else
            answerer_.game(rating_.field(), current_.field());
        ++fields_;
        current_.clear();
    }

    LineAnswerer answerer_;
    FieldBuffer current_, rating_;
    std::int64_t fields_ = 0;
};

} // namespace

void answerBatchStream(std::FILE *in, const BatchOptions &options, const std::function<void(std::string_view)> &emit,
                       const std::function<void()> &waiting, std::size_t chunkSize)
{
    std::vector<char> chunk(chunkSize);
    std::optional<StreamedLine> streamed; // a line that began in an earlier chunk
    AnswerBlock out(emit);
    ChunkReader reader(in, out, waiting);
    std::string text; // an answer that is not a plain number
    std::int64_t answered = 0;
    const bool onePass = !options.explain && !options.fide;
    const auto answer = [&](std::string_view line) {
        if (onePass && options.performance) {
            answerPerformanceInOnePass(line, out, text);
        } else if (onePass) {
            if (!answerPlainAverageLine(line, out))
                answerAverageInOnePass(line, out, text);
        } else {
            text.clear();
            answerBatchLine(line, options, text);
            text += '\n';
            out.put(text);
        }
        ++answered;
    };
    const auto answerStreamed = [&] {
        text.clear();
        streamed->finish(text);
        text += '\n';
        out.put(text);
        streamed.reset();
        ++answered;
    };

    bool lfEndsLastLine = false; // the chunk before ended in CR: a LF now is that CRLF's
    try {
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
                if (streamed) {
                    streamed->add(data.substr(start, end - start));
                    answerStreamed();
                } else {
                    answer(data.substr(start, end - start));
                }
                start = next;
            }
            if (start < data.size()) {
                if (!streamed)
                    streamed.emplace(options);
                streamed->add(data.substr(start));
            }
        }
    } catch (const BatchReadError &) {
        throw; // its answers went out before it
    } catch (...) {
        // Whatever else ends the batch (memory, a fault of ours), the
        // answers already computed go out before its message, so that the
        // user knows where to resume.
        out.flush();
        throw;
    }
    if (streamed) // a last line without its end
        answerStreamed();
    out.flush();
}

} // namespace xadrelo::cli
