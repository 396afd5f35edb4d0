#include "cli/failure.h"

#include "arith/errors.h"
#include "io/files.h"

namespace xadrelo::cli {

std::string escapedControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\0':
            out += "\\0";
            break;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
        }
    }
    return out;
}

namespace {

void report(std::FILE *err, const char *program, const std::string &message)
{
    // One line whatever the message quotes: a path or a field may hold any
    // byte.
    const std::string line = std::string(program) + ": " + escapedControls(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), err);
    std::fflush(err);
}

} // namespace

int runGuarded(const char *program, const std::function<int()> &body, std::FILE *err)
{
    try {
        return body();
    } catch (const QuietFailure &) {
    } catch (const CalculationError &e) {
        report(err, program, e.message());
    } catch (const ProgramError &e) {
        report(err, program, e.message());
    } catch (const io::FileError &e) {
        report(err, program, e.message());
    } catch (const std::exception &e) {
        report(err, program, std::string("erro interno: ") + e.what());
        return kInternalErrorStatus;
    } catch (...) {
        report(err, program, "erro interno: exceção desconhecida");
        return kInternalErrorStatus;
    }
    return 1;
}

} // namespace xadrelo::cli
