#include "event/list_differences.h"

#include "lists/name_words.h"
#include "text/encoding.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace xadrelo::event {

namespace {

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A rating as the differences write it: empty for an unrated player.
std::string ratingText(std::int32_t rating)
{
    return rating != 0 ? std::to_string(rating) : std::string();
}

// A tournament file's title as the list writes it: the report's codes ("m"
// for IM, "wg" for WGM) or the titles themselves, in either case.
std::string titleAsListed(std::string_view title)
{
    std::string upper(title);
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
        {"G", "GM"}, {"M", "IM"}, {"F", "FM"}, {"C", "CM"}, {"WG", "WGM"}, {"WM", "WIM"}, {"WF", "WFM"}, {"WC", "WCM"},
    };
    for (const auto &[code, listed] : kCodes)
        if (upper == code)
            return std::string(listed);
    return upper;
}

// What of a name tells one player from another: its letters and digits,
// folded as a search folds them (case and accents aside), in order. Spaces
// and punctuation aside too: "Silva,Ana", "Silva, Ana" and "SILVA Ana" are
// written differently but name the same player, and a report that lists
// every such difference hides those that matter.
std::string nameLetters(std::string_view name)
{
    const std::string folded = lists::foldedText(name);
    std::string letters;
    for (std::size_t i = 0; i < folded.size();) {
        const auto c = static_cast<unsigned char>(folded[i]);
        if (c < 0x80) {
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                letters += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t length = std::max<std::size_t>(1, text::utf8Length(folded, i));
        const std::string_view character = std::string_view(folded).substr(i, length);
        // Other alphabets' letters count; punctuation and spaces beyond
        // ASCII do not: U+00A0 to U+00BF (the no-break space, "«", "·"),
        // and U+2000 to U+206F (the typographic apostrophe "’", dashes).
        const bool latin1Punctuation = length == 2 && c == 0xC2;
        const bool generalPunctuation = length == 3 && c == 0xE2 && static_cast<unsigned char>(character[1]) >= 0x80 &&
                                        static_cast<unsigned char>(character[1]) <= 0x81;
        if (!latin1Punctuation && !generalPunctuation)
            letters += character;
        i += length;
    }
    return letters;
}

} // namespace

bool hasFideId(const trf::Player &player)
{
    return player.fideNumber.find_first_not_of('0') != std::string::npos;
}

std::optional<lists::ListedPlayer> listedPlayer(const trf::Player &player, const lists::PlayerList &list)
{
    if (!allDigits(player.fideNumber) || player.fideNumber.size() > 12)
        return std::nullopt;
    return list.find(std::stoll(player.fideNumber));
}

std::vector<ListDifference> listDifferences(const trf::Player &player, const lists::PlayerList &list, RatingType type)
{
    return listDifferences(player, listedPlayer(player, list), type);
}

std::vector<ListDifference> listDifferences(const trf::Player &player, const std::optional<lists::ListedPlayer> &listed,
                                            RatingType type)
{
    std::vector<ListDifference> differences;
    if (!hasFideId(player))
        return differences;
    if (!listed) {
        differences.push_back({ListField::FideId, player.fideNumber, ""});
        return differences;
    }
    // An unrated player is 0 in the file and has no rating of the type listed.
    const std::optional<lists::ListedRating> &ofType = listedRating(*listed, type);
    const std::int32_t listRating = ofType ? ofType->rating : 0;
    if (player.rating != listRating)
        differences.push_back({ListField::Rating, ratingText(player.rating), ratingText(listRating)});
    if (nameLetters(player.name) != nameLetters(listed->name))
        differences.push_back({ListField::Name, player.name, listed->name});
    if (player.federation != listed->federation)
        differences.push_back({ListField::Federation, player.federation, listed->federation});
    const std::string &listTitle = listed->title.empty() ? listed->womenTitle : listed->title;
    if (titleAsListed(player.title) != listTitle)
        differences.push_back({ListField::Title, player.title, listTitle});
    const std::optional<int> fileBirth = player.birthYear();
    if (fileBirth != listed->birthYear)
        differences.push_back({ListField::BirthYear, fileBirth ? std::to_string(*fileBirth) : "",
                               listed->birthYear ? std::to_string(*listed->birthYear) : ""});
    return differences;
}

bool fillsBlank(const ListDifference &difference)
{
    return difference.inFile.empty() && !difference.inList.empty() &&
           (difference.field == ListField::Title || difference.field == ListField::Federation ||
            difference.field == ListField::BirthYear);
}

} // namespace xadrelo::event
