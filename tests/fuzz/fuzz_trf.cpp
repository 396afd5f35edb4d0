// The tournament report reader and the event report: a whole report or an
// error that names a line of the file (or the file as a whole, for its size,
// its encoding or for holding no player), never anything else and never a
// partial answer;
// the same answer twice; the report always valid UTF-8.

#include "cli/event_report.h"
#include "trf/tournament_report.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Small, so that the fuzzer reaches the bound as well as real files do.
constexpr std::size_t kMaxBytes = 4096;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool validUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80                 ? 1
                                   : c >= 0xC2 && c <= 0xDF ? 2
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::string answer(std::string_view file)
{
    try {
        const xadrelo::trf::Event event = xadrelo::trf::readTournamentReport(file, kMaxBytes);
        std::string report;
        xadrelo::cli::ratingReport(xadrelo::event::EventRatings(event), true,
                                   [&](std::string_view text) { report += text; });
        return report;
    } catch (const xadrelo::trf::ReportError &e) {
        // Every line break ends a line, CRLF being one break: the breaks
        // counted one by one bound the number of lines from above.
        const auto breaks = std::count(file.begin(), file.end(), '\n') + std::count(file.begin(), file.end(), '\r');
        check(e.line() >= 0 && e.line() <= breaks + 1);
        if (e.line() == 0)
            check(file.size() > kMaxBytes || e.message() == "nenhum registro de jogador (001) no arquivo" ||
                  e.message() == "o arquivo está em UTF-16; salve-o como UTF-8 ou Windows-1252");
        else // one line's fault, or a game two lines record differently
            check(file.size() <= kMaxBytes && (e.message().starts_with("linha " + std::to_string(e.line()) + ": ") ||
                                               e.message().starts_with("rodada ")));
        return "error " + e.message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char *>(data), size);
    const std::string first = answer(file);
    check(answer(file) == first);
    check(validUtf8(first) || first.starts_with("error "));
    if (!first.starts_with("error ")) {
        check(first.starts_with("nº inicial\tnome\trating anterior\tpartidas\tpontos contados\tnovo rating\tvariação"
                                "\tdesempenho\trating inicial\tobservação\n"));
        check(first.back() == '\n');
        check(std::count(first.begin(), first.end(), '\t') % 9 == 0); // names never add a column
    }
    return 0;
}
