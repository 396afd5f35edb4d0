#include "event/list_differences.h"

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

std::string optionalText(const std::optional<std::int32_t> &value)
{
    return value ? std::to_string(*value) : std::string();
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

} // namespace

std::optional<lists::ListedPlayer> listedPlayer(const trf::Player &player, const lists::PlayerList &list)
{
    if (!allDigits(player.fideNumber) || player.fideNumber.size() > 12)
        return std::nullopt;
    return list.find(std::stoll(player.fideNumber));
}

std::vector<ListDifference> listDifferences(const trf::Player &player, const lists::PlayerList &list)
{
    return listDifferences(player, listedPlayer(player, list));
}

std::vector<ListDifference> listDifferences(const trf::Player &player, const std::optional<lists::ListedPlayer> &listed)
{
    std::vector<ListDifference> differences;
    if (player.fideNumber.empty())
        return differences;
    if (!listed) {
        differences.push_back({ListField::FideId, player.fideNumber, ""});
        return differences;
    }
    // An unrated player is 0 in the file and has no standard rating listed.
    const std::optional<std::int32_t> fileRating =
        player.rating != 0 ? std::optional<std::int32_t>(player.rating) : std::nullopt;
    const std::optional<std::int32_t> listRating =
        listed->standard ? std::optional<std::int32_t>(listed->standard->rating) : std::nullopt;
    if (fileRating != listRating)
        differences.push_back({ListField::Rating, optionalText(fileRating), optionalText(listRating)});
    if (player.name != listed->name)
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
