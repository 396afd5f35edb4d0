#pragma once

// A batch read from a stream, line by line as it arrives, each line
// answered by the rule the options pick.

#include "cli/field_readers.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

namespace xadrelo::cli {

// Reading a batch failed after linesAnswered lines, with errno error.
struct BatchReadError {
    std::int64_t linesAnswered;
    int error;
};

// Answers every line of in, handing the answers to emit in blocks. Lines end
// in LF, CRLF or a CR alone. Memory holds one read chunk of chunkSize bytes
// and a block of answers: a line that runs past a chunk is answered field by
// field as it streams past (only --fide --explain keeps a line's games, which
// its answer prints). A UTF-8 byte order mark at the start is skipped; a
// last line without its end is answered. Before a read that would wait for
// more input, the answers so far go to emit and then waiting is called (to
// push them out of any buffer of its own). When reading fails, every answer
// computed so far goes to emit first, then BatchReadError is raised.
void answerBatchStream(std::FILE *in, const BatchOptions &options, const std::function<void(std::string_view)> &emit,
                       const std::function<void()> &waiting = {}, std::size_t chunkSize = std::size_t(1) << 20);

} // namespace xadrelo::cli
