#pragma once

// Lines as the writers of outside files end them: LF, CRLF or CR alone,
// mixed in one file; a last line without an end is a line too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace xadrelo::text {

class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    // The next line, without its end, into line; false after the last one.
    bool next(std::string_view &line)
    {
        if (start_ >= text_.size())
            return false;
        const std::size_t end = std::min(text_.find_first_of("\r\n", start_), text_.size());
        line = text_.substr(start_, end - start_);
        std::size_t endLength = 0;
        if (end < text_.size())
            endLength = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1;
        ending_ = text_.substr(end, endLength);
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
    std::size_t start_ = 0;
    std::string_view ending_;
    std::int64_t number_ = 0;
};

} // namespace xadrelo::text
