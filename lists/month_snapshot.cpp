#include "lists/month_snapshot.h"

#include <array>

namespace xadrelo::lists {

namespace {

void putVarint(std::string &out, std::uint64_t value)
{
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// A signed figure as an unsigned one, small either side of 0: a list's
// figures are not negative, but a record must come back whatever it held.
void putSigned(std::string &out, std::int32_t value)
{
    putVarint(out, (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31));
}

bool getVarint(std::string_view in, std::size_t &at, std::uint64_t &value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= in.size())
            return false;
        const auto byte = static_cast<unsigned char>(in[at++]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}

bool getSigned(std::string_view in, std::size_t &at, std::int32_t &value)
{
    std::uint64_t raw = 0;
    if (!getVarint(in, at, raw) || raw > 0xFFFFFFFFu)
        return false;
    const auto bits = static_cast<std::uint32_t>(raw);
    value = static_cast<std::int32_t>((bits >> 1) ^ (0u - (bits & 1u)));
    return true;
}

std::array<const std::optional<ListedRating> *, 3> ratingsOf(const MonthEntry &e)
{
    return {&e.standard, &e.rapid, &e.blitz};
}

constexpr std::optional<ListedRating> ListedPlayer::*kTypes[] = {&ListedPlayer::standard, &ListedPlayer::rapid,
                                                                 &ListedPlayer::blitz};

} // namespace

// The flags byte: bit t (0 to 2) the type's rating is there, bit 3 + t its
// K; kSameIdentity the identity is the entry before's; kIndexedApart the
// index files him under another rating than his sort rating. The gap is
// taken modulo 2^32, so that any two figures give one back.
constexpr unsigned kSameIdentity = 64;
constexpr unsigned kIndexedApart = 128;

void appendEntry(std::string &block, std::int64_t first, const MonthEntry *previous, const MonthEntry &entry,
                 std::int64_t edition)
{
    putVarint(block, static_cast<std::uint64_t>(entry.id - (previous != nullptr ? previous->id : first)));
    const bool same = previous != nullptr && previous->identityEdition == entry.identityEdition;
    const auto gap = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.indexed) -
                                               static_cast<std::uint32_t>(sortRating(entry.standard)));
    unsigned flags = (same ? kSameIdentity : 0) | (gap != 0 ? kIndexedApart : 0);
    const auto ratings = ratingsOf(entry);
    for (int t = 0; t < 3; ++t)
        if (*ratings[t])
            flags |= (1u << t) | ((*ratings[t])->k ? 8u << t : 0u);
    block += static_cast<char>(flags);
    if (!same)
        putVarint(block, static_cast<std::uint64_t>(edition - entry.identityEdition));
    for (const std::optional<ListedRating> *rating : ratings)
        if (*rating) {
            putSigned(block, (*rating)->rating);
            putSigned(block, (*rating)->games);
            if ((*rating)->k)
                putSigned(block, *(*rating)->k);
        }
    if (gap != 0)
        putSigned(block, gap);
}

bool BlockReader::next(MonthEntry &entry)
{
    if (at_ == block_.size() || damaged_)
        return false;
    std::uint64_t step = 0;
    damaged_ = true;
    if (!getVarint(block_, at_, step) || at_ >= block_.size() || step > static_cast<std::uint64_t>(INT64_MAX - id_) ||
        (identity_ != 0 && step == 0))
        return false;
    const auto flags = static_cast<unsigned char>(block_[at_++]);
    if ((flags & kSameIdentity) != 0) {
        if (identity_ == 0)
            return false;
    } else {
        std::uint64_t back = 0;
        if (!getVarint(block_, at_, back) || back >= static_cast<std::uint64_t>(edition_))
            return false;
        identity_ = edition_ - static_cast<std::int64_t>(back);
    }
    id_ += static_cast<std::int64_t>(step);
    entry.id = id_;
    entry.identityEdition = identity_;
    std::optional<ListedRating> *ratings[] = {&entry.standard, &entry.rapid, &entry.blitz};
    for (int t = 0; t < 3; ++t) {
        ratings[t]->reset();
        if ((flags & (1u << t)) == 0) {
            if ((flags & (8u << t)) != 0)
                return false;
            continue;
        }
        ListedRating rating;
        if (!getSigned(block_, at_, rating.rating) || !getSigned(block_, at_, rating.games))
            return false;
        if ((flags & (8u << t)) != 0) {
            std::int32_t k = 0;
            if (!getSigned(block_, at_, k))
                return false;
            rating.k = k;
        }
        *ratings[t] = rating;
    }
    std::int32_t gap = 0;
    // A gap of 0 is written as no gap at all: one block, one way of writing.
    if ((flags & kIndexedApart) != 0 && (!getSigned(block_, at_, gap) || gap == 0))
        return false;
    entry.indexed = static_cast<std::int32_t>(static_cast<std::uint32_t>(sortRating(entry.standard)) +
                                              static_cast<std::uint32_t>(gap));
    damaged_ = false;
    return true;
}

bool sameIdentity(const ListedPlayer &a, const ListedPlayer &b)
{
    return a.name == b.name && a.federation == b.federation && a.sex == b.sex && a.title == b.title &&
           a.womenTitle == b.womenTitle && a.otherTitles == b.otherTitles && a.foaTitle == b.foaTitle &&
           a.birthYear == b.birthYear && a.flag == b.flag;
}

ListedPlayer recordOf(const MonthEntry &entry, const ListedPlayer &identity)
{
    ListedPlayer record = identity;
    record.fideId = entry.id;
    record.standard = entry.standard;
    record.rapid = entry.rapid;
    record.blitz = entry.blitz;
    return record;
}

MonthEntry entryOf(const ListedPlayer &record, std::int64_t identityEdition)
{
    return {record.fideId, identityEdition, record.standard, record.rapid, record.blitz, sortRating(record)};
}

std::optional<ListedPlayer> monthRecord(const ListedPlayer *listed, const ListedPlayer *held,
                                        const ListContents &contents)
{
    if (!contents.only)
        return listed != nullptr ? std::optional<ListedPlayer>(*listed) : std::nullopt;
    const auto type = static_cast<std::size_t>(*contents.only);
    if (listed != nullptr) {
        ListedPlayer record = *listed;
        if (held != nullptr)
            for (std::size_t t = 0; t < 3; ++t)
                if (t != type)
                    record.*kTypes[t] = held->*kTypes[t];
        return record;
    }
    if (held == nullptr)
        return std::nullopt;
    ListedPlayer record = *held;
    record.*kTypes[type] = std::nullopt;
    return record;
}

} // namespace xadrelo::lists
