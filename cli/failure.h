#pragma once

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace xadrelo::cli {

// A failure outside the calculation: reading, writing, a malformed file. The
// message is the whole line the user sees after the program's name.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const std::string &message) : std::runtime_error(message), message_(message) {}
    // The whole message, even where a quoted text holds a NUL that what()
    // would cut.
    const std::string &message() const { return message_; }

private:
    std::string message_;
};

// A failure the user needs no message for: a reader that closed the pipe
// (as head does) has all it wanted, yet the output was not all written.
class QuietFailure : public std::runtime_error {
public:
    QuietFailure() : std::runtime_error("a saída foi fechada pelo leitor") {}
};

// The exit status of a bug that reached the top: a software error, as
// sysexits has it.
inline constexpr int kInternalErrorStatus = 70;

// Runs body and returns its status. An exception it lets escape is reported
// on err as "PROGRAM: " and its message: the calculation's and the program's
// own failures with status 1, anything else as "erro interno" with status 70,
// so that even a bug ends with a message and never with an abort.
int runGuarded(const char *program, const std::function<int()> &body, std::FILE *err);

} // namespace xadrelo::cli
