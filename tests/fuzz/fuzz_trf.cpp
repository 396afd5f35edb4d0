// The tournament report reader: a whole report or an error that names a line
// of the file, never anything else and never a partial answer; the same
// answer twice.

#include "cli/trf.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string answer(std::string_view file)
{
    try {
        return xadrelo::cli::trfReport(file, true);
    } catch (const xadrelo::cli::TrfError &e) {
        const auto lines = static_cast<int>(std::count(file.begin(), file.end(), '\n')) + 1;
        check(e.line() >= 1 && e.line() <= lines);
        check(std::string_view(e.what()).starts_with("linha " + std::to_string(e.line()) + ": "));
        return std::string("error ") + e.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char *>(data), size);
    const std::string first = answer(file);
    check(answer(file) == first);
    if (!first.starts_with("error ")) {
        check(first.starts_with("nº inicial\tnome\trating anterior\tpartidas\tpontos\tnovo rating\tvariação\n"));
        check(first.back() == '\n');
    }
    return 0;
}
