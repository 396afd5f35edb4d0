#pragma once

// Writing fields of player records (001) back into a tournament report
// file: every other byte stays as the file has it (its encoding, its line
// ends, its other records, records no reader knows), so that a file
// corrected by a program is the file its writer made, with the fields
// changed.

#include "trf/tournament_report.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::trf {

// The fields a corrected record may get, each in its columns of the player
// record.
enum class PlayerField {
    Title,      // 11 to 13, right-aligned as FIDE's example file writes it ("  g", "WGM")
    Name,       // 15 to 47, left-aligned
    Rating,     // 49 to 52, right-aligned; blank for none
    Federation, // 54 to 56, left-aligned
    BirthDate,  // 70 to 79, left-aligned
};

struct FieldWrite {
    std::int64_t line = 0; // the player record's line, as Player::line gives it
    PlayerField field = PlayerField::Rating;
    std::string value; // UTF-8, without padding; empty: the field blank
};

// The file with the writes made. Each is padded to its columns as the
// record was (characters, or bytes: Player::byteColumns of event, which must
// be the file as read) and encoded as its line was: a line that is not
// UTF-8 stays Windows-1252, and so does a line of ASCII in a file that is
// not UTF-8 throughout. A record that ends before a field is padded with
// blanks up to it. Raises ReportError naming the line for a value wider
// than its columns and for a character the line's encoding lacks: a value
// never shifts the fields after it.
std::string withPlayerFields(std::string_view file, const Event &event, const std::vector<FieldWrite> &writes);

} // namespace xadrelo::trf
