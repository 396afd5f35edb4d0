#include "cli/batch.h"

#include "arith/decimal_text.h"
#include "arith/errors.h"

#include <cerrno>
#include <optional>
#include <vector>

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
        return std::string(text);
    // Cut at character boundaries where the text is UTF-8, so that the
    // shortened quote is as valid as the text was.
    std::size_t head = kQuoteLimit / 2;
    while (head > 0 && continuationByte(text[head]))
        --head;
    std::size_t tail = text.size() - kQuoteLimit / 2;
    while (tail < text.size() && continuationByte(text[tail]))
        ++tail;
    return std::string(text.substr(0, head)) + "…" + std::string(text.substr(tail));
}

std::string conversionFailure(std::string_view text)
{
    std::string message = conversionMessage(quotedForMessage(text));
    if (text.size() > kQuoteLimit)
        message += " (um texto de " + std::to_string(text.size()) + " bytes)";
    return message;
}

void answerBatchLine(std::string_view line, bool explain, std::string &out)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);

    // The first bad rating text is the answer, unless the line has an odd
    // number of game fields, which is found only at its end.
    std::size_t tab = line.find('\t');
    const std::string_view player = line.substr(0, tab);
    const std::optional<std::int32_t> playerRating = tryParseWholeNumber(player);
    std::optional<std::string_view> badText;
    if (!playerRating)
        badText = player;
    RatingCalculation calculation(playerRating.value_or(0));
    while (tab != std::string_view::npos) {
        const std::size_t ratingStart = tab + 1;
        const std::size_t ratingEnd = line.find('\t', ratingStart);
        if (ratingEnd == std::string_view::npos) {
            out += "error: número ímpar de campos de partida";
            return;
        }
        tab = line.find('\t', ratingEnd + 1);
        if (badText)
            continue;
        const std::string_view rating = line.substr(ratingStart, ratingEnd - ratingStart);
        const std::size_t resultEnd = tab == std::string_view::npos ? line.size() : tab;
        if (const std::optional<std::int32_t> opponent = tryParseWholeNumber(rating))
            calculation.addGame(*opponent, line.substr(ratingEnd + 1, resultEnd - ratingEnd - 1));
        else
            badText = rating;
    }
    if (badText) {
        out += "error: " + conversionFailure(*badText);
        return;
    }
    if (calculation.games() == 0) {
        out += "error: ";
        out += kNoGamesMessage;
        return;
    }
    const RatingFigures figures = calculation.finish();
    out += wholeNumberText(figures.newRatingValue());
    if (explain) {
        out += '\n';
        out += explainFigures(figures);
    }
}

void answerBatchStream(std::FILE *in, bool explain, const std::function<void(std::string_view)> &emit)
{
    std::vector<char> chunk(1 << 20);
    std::string partial; // a line that runs past the end of a chunk
    std::string out;
    std::int64_t answered = 0;
    const auto answer = [&](std::string_view line) {
        answerBatchLine(line, explain, out);
        out += '\n';
        ++answered;
    };

    for (bool first = true;; first = false) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
        if (got == 0) {
            if (std::ferror(in)) {
                const int error = errno;
                // Every answer already computed goes out first, so that the
                // user knows where to resume.
                emit(out);
                throw BatchReadError{answered, error};
            }
            break;
        }
        std::string_view data(chunk.data(), got);
        if (first && data.starts_with("\xEF\xBB\xBF")) // what spreadsheets put before UTF-8 text
            data.remove_prefix(3);
        std::size_t start = 0;
        for (std::size_t newline; (newline = data.find('\n', start)) != std::string_view::npos; start = newline + 1) {
            if (partial.empty()) {
                answer(data.substr(start, newline - start));
            } else {
                partial.append(data.substr(start, newline - start));
                answer(partial);
                partial.clear();
                partial.shrink_to_fit(); // one runaway line must not keep its memory for the rest
            }
            if (out.size() >= (1 << 16)) {
                emit(out);
                out.clear();
            }
        }
        partial.append(data.substr(start));
    }
    if (!partial.empty()) // a last line without its newline
        answer(partial);
    emit(out);
}

} // namespace xadrelo::cli
