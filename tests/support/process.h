#pragma once

// Runs a program as a user would: arguments, standard input, and what it
// writes to standard output and standard error, with its exit status.

#include <string>
#include <vector>

namespace xadrelo::testing {

struct ProcessResult {
    int exitCode = -1; // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

ProcessResult runProcess(const std::string &program, const std::vector<std::string> &arguments,
                         const std::string &input = {});

} // namespace xadrelo::testing
