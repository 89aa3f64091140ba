/*
 * Turns a JSON value into reward entries by testing each one in stages: its kind, its keys, its
 * id, its amount and its time stamp. The first failed stage logs and moves on to the next entry,
 * so one bad entry costs no other. Duplicate ids are passed through; the caller has to sort them
 * out.
 */
#include "ads/offerwall/OfferwallRewardsReply.h"

#include "core/Debug.h"

namespace OfferwallRewardsReply {

bool IsUsableId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength)
        return false;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        // The range leaves out the space (0x20), control characters and bytes above 0x7E; "a,b"
        // fails because in a joined list it would read as two ids.
        if (byte < 0x21 || byte > 0x7E || c == ',')
            return false;
    }
    return true;
}

std::vector<Entry> Read(const Engine::Json& value) {
    using Moorfield::Core::Debug;
    std::vector<Entry> entries;
    // Having no rewards is an ordinary answer, so null and [] return without a log.
    if (value.is_null() || (value.is_array() && value.empty()))
        return entries;
    if (!value.is_array()) {
        Debug::LogErrorFormat("#Tapjoy#: the rewards are no list but {0}; none is read",
                              std::string(Engine::JsonKindName(value)));
        return entries;
    }
    if (value.size() > kMaxEntries)
        Debug::LogErrorFormat("#Tapjoy#: {0} rewards reported; the first {1} are read, the rest wait",
                              value.size(), kMaxEntries);
    // The limit counts positions and not accepted entries: if 5 of the first 100 are left out, 95
    // are returned and entry 101 is still not read.
    for (std::size_t i = 0; i < value.size() && i < kMaxEntries; ++i) {
        const Engine::Json& entry = value[i];
        if (entry.is_null()) {
            Debug::LogError("#Tapjoy#: Reward Entry is null");
            continue;
        }
        if (!entry.is_object()) {
            Debug::LogErrorFormat("#Tapjoy#: a reward entry is no object but {0}; it is left out",
                                  std::string(Engine::JsonKindName(entry)));
            continue;
        }
        const char* missing = nullptr;
        if (!Engine::JsonIsPresent(Engine::JsonMember(entry, currencyAmountKey)))
            missing = currencyAmountKey;
        else if (!Engine::JsonIsPresent(Engine::JsonMember(entry, timestampKey)))
            missing = timestampKey;
        else if (!Engine::JsonIsPresent(Engine::JsonMember(entry, "id")))
            missing = "id";
        if (missing) {
            Debug::LogErrorFormat("#Tapjoy#: missing key: [ {0} ] ", missing);
            continue;
        }
        // The id is checked first because the messages below quote it.
        const auto id = Engine::JsonString(entry, "id");
        if (!id || !IsUsableId(*id)) {
            Debug::LogError("#Tapjoy#: a reward's id is no usable id; it is left out");
            continue;
        }
        const auto amount = Engine::JsonNatural(entry, currencyAmountKey);
        if (!amount || *amount < 1 || *amount > kMaxAmount) {
            Debug::LogErrorFormat(
                "#Tapjoy#: the reward {0} has no whole amount from 1 to {1}; it is left out", *id,
                kMaxAmount);
            continue;
        }
        const auto timestamp = Engine::JsonNatural(entry, timestampKey);
        // Checked before the cast below, which would otherwise cut a larger number to 32 bits.
        if (!timestamp || *timestamp < INT32_MIN || *timestamp > INT32_MAX) {
            Debug::LogErrorFormat("#Tapjoy#: the reward {0} has no whole 32-bit time stamp; it is left out",
                                  *id);
            continue;
        }
        entries.push_back(Entry{*id, static_cast<int32_t>(*amount), static_cast<int32_t>(*timestamp)});
    }
    return entries;
}

}  // namespace OfferwallRewardsReply
