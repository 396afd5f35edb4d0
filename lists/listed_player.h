#pragma once

// What one month's FIDE rating list says of one player, and the one question
// the rules that rate an event ask of a list: who holds this FIDE ID. Plain
// C++; where the lists are kept (the database) stays behind the interface.

#include <cstdint>
#include <optional>
#include <string>

namespace xadrelo::lists {

// A rating of one type (standard, rapid or blitz). A type the player has no
// rating in has no games and no K either: the list's figures then mean
// nothing, so the whole rating is absent.
struct ListedRating {
    std::int32_t rating = 0;
    std::int32_t games = 0;
    std::optional<std::int32_t> k; // blank in older lists

    friend bool operator==(const ListedRating &, const ListedRating &) = default;
};

struct ListedPlayer {
    std::int64_t fideId = 0;
    std::string name; // UTF-8, as the list writes it; may be empty
    std::string federation;
    std::string sex; // "M", "F" or empty
    std::string title;
    std::string womenTitle;
    std::string otherTitles;
    std::string foaTitle;
    std::optional<int> birthYear; // unknown: "0000" or blank in the list
    std::string flag;             // "i", "wi", "w" or empty
    std::optional<ListedRating> standard;
    std::optional<ListedRating> rapid;
    std::optional<ListedRating> blitz;

    friend bool operator==(const ListedPlayer &, const ListedPlayer &) = default;
};

// A month, as lists are published.
struct Month {
    int year = 0;
    int month = 0; // 1 to 12

    friend auto operator<=>(const Month &, const Month &) = default;
};

// The list in force for an event or a period: one month's list, asked by
// FIDE ID.
class PlayerList {
public:
    virtual ~PlayerList() = default;
    virtual Month month() const = 0;
    virtual std::optional<ListedPlayer> find(std::int64_t fideId) const = 0;
};

} // namespace xadrelo::lists
