#pragma once

// Lines as the writers of outside files end them: LF, CRLF or CR alone,
// mixed in one file; a last line without an end is a line too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace xadrelo::text {

// Where the lines of one buffer end, each found from where the last one
// left off. A CR is rare: it is looked for once, and again only once passed,
// so that a long text without one costs a search for LF alone.
class LineEnds {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    explicit LineEnds(std::string_view data, std::size_t from = 0) : data_(data), cr_(data.find('\r', from)) {}

    struct End {
        std::size_t end = npos;  // where the line's end begins; npos: no end after start
        std::size_t next = npos; // where the next line begins
        // A CR that is the buffer's last byte: a LF at the start of the next
        // buffer of the same stream belongs to it.
        bool crLast = false;
    };

    // The end of the line that starts at start (at or after every earlier
    // line's next).
    End after(std::size_t start)
    {
        const std::size_t lf = data_.find('\n', start);
        End e;
        e.end = std::min(cr_, lf);
        if (e.end == npos)
            return e;
        e.next = e.end + 1;
        if (e.end == cr_) {
            if (e.next < data_.size() && data_[e.next] == '\n')
                ++e.next;
            else
                e.crLast = e.next == data_.size();
            cr_ = data_.find('\r', e.next);
        }
        return e;
    }

private:
    std::string_view data_;
    std::size_t cr_;
};

class Lines {
public:
    explicit Lines(std::string_view text) : text_(text), ends_(text) {}

    // The next line, without its end, into line; false after the last one.
    bool next(std::string_view &line)
    {
        if (start_ >= text_.size())
            return false;
        const LineEnds::End e = ends_.after(start_);
        const std::size_t end = std::min(e.end, text_.size());
        line = text_.substr(start_, end - start_);
        ending_ = text_.substr(end, std::min(e.next, text_.size()) - end);
        start_ = end + ending_.size();
        ++number_;
        return true;
    }

    // The line's number, from 1, and how it ended ("" for a last line
    // without an end).
    std::int64_t number() const { return number_; }
    std::string_view ending() const { return ending_; }

private:
    std::string_view text_;
    LineEnds ends_;
    std::size_t start_ = 0;
    std::string_view ending_;
    std::int64_t number_ = 0;
};

} // namespace xadrelo::text
