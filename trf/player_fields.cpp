#include "trf/player_fields.h"

#include "text/encoding.h"
#include "text/fields.h"
#include "text/lines.h"

#include <algorithm>
#include <map>
#include <optional>

namespace xadrelo::trf {

namespace {

struct FieldColumns {
    int first;
    int last;
    bool right; // right-aligned
    const char *what;
};

FieldColumns columnsOf(PlayerField field)
{
    switch (field) {
    case PlayerField::Title:
        return {11, 13, true, "o título"};
    case PlayerField::Name:
        return {15, 47, false, "o nome"};
    case PlayerField::Rating:
        return {49, 52, true, "o rating"};
    case PlayerField::Federation:
        return {54, 56, false, "a federação"};
    case PlayerField::BirthDate:
        return {70, 79, false, "a data de nascimento"};
    }
    return {0, 0, false, ""};
}

using Unit = text::Columns::Unit;

// The line (UTF-8) with one field written over its columns.
void writeField(std::string &line, const FieldWrite &write, Unit unit, std::int64_t number)
{
    const FieldColumns at = columnsOf(write.field);
    const auto width = static_cast<std::size_t>(at.last - at.first + 1);
    const std::size_t size = unit == Unit::Bytes ? write.value.size() : text::Columns(write.value).size();
    if (size > width)
        throw ReportError(number, std::string(at.what) + " '" + write.value + "' não cabe nas colunas " +
                                      std::to_string(at.first) + " a " + std::to_string(at.last));
    text::Columns columns(line, unit);
    if (columns.size() < static_cast<std::size_t>(at.last)) {
        line.append(static_cast<std::size_t>(at.last) - columns.size(), ' ');
        columns.assign(line, unit);
    }
    const std::string padding(width - size, ' ');
    const std::string field = at.right ? padding + write.value : write.value + padding;
    const std::size_t from = columns.offset(static_cast<std::size_t>(at.first - 1));
    const std::size_t to = columns.offset(static_cast<std::size_t>(at.last));
    line.replace(from, to - from, field);
}

// One record with its writes, in the line's own encoding.
std::string rewritten(std::string_view line, std::int64_t number, bool windows1252, bool byteColumns,
                      std::vector<const FieldWrite *> writes)
{
    std::string utf8;
    if (text::validUtf8(line))
        utf8 = line;
    else
        text::appendWindows1252(utf8, line);
    // From the right, so that a field written leaves the columns of those
    // still to write where they were.
    std::sort(writes.begin(), writes.end(), [](const FieldWrite *a, const FieldWrite *b) {
        return columnsOf(a->field).first > columnsOf(b->field).first;
    });
    for (const FieldWrite *write : writes) {
        if (windows1252 && !text::toWindows1252(write->value))
            throw ReportError(number, std::string(columnsOf(write->field).what) + " '" + write->value +
                                          "' tem um caractere que o Windows-1252 do arquivo não escreve");
        writeField(utf8, *write, byteColumns ? Unit::Bytes : Unit::Characters, number);
    }
    return windows1252 ? *text::toWindows1252(utf8) : utf8;
}

} // namespace

std::string withPlayerFields(std::string_view file, const Event &event, const std::vector<FieldWrite> &writes)
{
    std::map<std::int64_t, std::vector<const FieldWrite *>> byLine;
    for (const FieldWrite &write : writes)
        byLine[write.line].push_back(&write);
    std::map<std::int64_t, bool> byteColumns;
    for (const Player &player : event.players)
        byteColumns[player.line] = player.byteColumns;

    const std::string_view bytes = text::withoutByteOrderMark(file);
    const bool allUtf8 = text::validUtf8(bytes);
    std::string out(file.substr(0, file.size() - bytes.size()));
    out.reserve(file.size());
    text::Lines lines(bytes);
    for (std::string_view line; lines.next(line);) {
        const auto found = byLine.find(lines.number());
        if (found == byLine.end()) {
            out += line;
        } else {
            const auto record = byteColumns.find(lines.number());
            if (record == byteColumns.end() || !line.starts_with("001"))
                throw ReportError(lines.number(), "a linha não é um registro de jogador (001) do arquivo lido");
            const bool windows1252 = !text::validUtf8(line) || (!allUtf8 && text::ascii(line));
            out += rewritten(line, lines.number(), windows1252, record->second, found->second);
        }
        out += lines.ending();
    }
    return out;
}

} // namespace xadrelo::trf
