#include "cli/batch_stream.h"

#include "cli/one_pass.h"
#include "text/lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace xadrelo::cli {

using one_pass::answerAverageInOnePass;
using one_pass::AnswerBlock;
using one_pass::answerPerformanceInOnePass;
using one_pass::answerPlainAverageLine;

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
    // The rules with a fast path take it when nothing is explained.
    const Rule onePass = options.explain ? Rule::Fide : options.rule;
    const auto answer = [&](std::string_view line) {
        switch (onePass) {
        case Rule::Performance:
            answerPerformanceInOnePass(line, out, text);
            break;
        case Rule::AverageOpponentMethod:
            if (!answerPlainAverageLine(line, out))
                answerAverageInOnePass(line, out, text);
            break;
        case Rule::Fide:
            text.clear();
            answerBatchLine(line, options, text);
            text += '\n';
            out.put(text);
            break;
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
            // Lines end in LF, CRLF or a CR alone, as in tournament reports.
            text::LineEnds ends(data, start);
            for (text::LineEnds::End e; (e = ends.after(start)).end != text::LineEnds::npos; start = e.next) {
                lfEndsLastLine = e.crLast;
                if (streamed) {
                    streamed->add(data.substr(start, e.end - start));
                    answerStreamed();
                } else {
                    answer(data.substr(start, e.end - start));
                }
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
