/*
 * Fetches the leaderboard rewards of an event and gives the caller one outcome through Report. A
 * usable reply is parsed and saved to the cache; a reply that lacks a required key is answered
 * from the cache instead. A backend error or a refused reply gives the default reply without a
 * look at the cache. _waiting, _eventID and _complete describe the single fetch in progress, so
 * they are set before the backend is called. The parsing methods touch no members and refuse a
 * whole reply by throwing, which OnLTERewardsReceived turns into the default reply.
 */
#include "leaderboards/LTERewardsService.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "rewards/RewardParserUtility.h"

using Moorfield::Core::Debug;
using Utilities::BugSnag::BugSnagHelper;
namespace Limits = LeaderboardRewardLimits;

namespace {

// A reward reply refused as a whole.
class LTERewardsReplyError : public std::runtime_error {
public:
    explicit LTERewardsReplyError(const std::string& why) : std::runtime_error("#Leaderboards# " + why) {}
};

// Returns the value it was given, so the reference lives only as long as the reply. A list of
// exactly limit entries passes.
const Engine::Json& ReplyArray(const Engine::Json& value, size_t limit, const std::string& what) {
    if (!value.is_array())
        throw LTERewardsReplyError(what + " is not an array");
    if (value.size() > limit)
        throw LTERewardsReplyError(what + " holds " + std::to_string(value.size()) + " entries, more than " +
                                   std::to_string(limit));
    return value;
}

ItemResponseData ReadReplyItem(const Engine::Json& value, const std::string& what) {
    ItemResponseData item(value);
    Limits::CheckItem(item, what);
    return item;
}

// A null list means the key was absent and gives no items, while a value that is present but not
// an array throws.
std::vector<ItemResponseData> ReadReplyItems(const Engine::Json* list, size_t limit,
                                             const std::string& what) {
    std::vector<ItemResponseData> items;
    if (list == nullptr)
        return items;
    for (const Engine::Json& element : ReplyArray(*list, limit, what))
        items.push_back(ReadReplyItem(element, what));
    return items;
}

// The tier object i fills: the i-th tier made so far.
LeaderboardTierRewardData& TierAt(LTERewardsService::TierList& tiers, size_t i) {
    // Tiers are made only for objects with "rewards", so one without them shifts all later
    // positions. If object 0 has none and object 1 does, one tier exists when object 1 asks for
    // index 1, and the reply is refused instead of a threshold landing on the wrong tier.
    if (i >= tiers.size())
        throw LTERewardsReplyError("tier object " + std::to_string(i) +
                                   " has no tier: an earlier tier object has no \"rewards\"");
    return *tiers[i];
}

// Unlike the other readers it does not refuse the reply: an unreadable threshold is logged and
// becomes 0, and one outside the limits is pulled to the nearest bound, so 120 becomes 100.
// Clamping on 64 bits first keeps the cast below from wrapping.
int32_t ReadThreshold(const Engine::Json& value) {
    const std::optional<int64_t> natural = Engine::JsonNatural(&value);
    if (!natural) {
        Debug::LogException(
            std::runtime_error("#Leaderboards# Unable to parse Leaderboard Rewards Threshold"));
        return 0;
    }
    const int64_t clamped = std::clamp<int64_t>(*natural, Limits::kMinThreshold, Limits::kMaxThreshold);
    if (clamped != *natural)
        Debug::LogErrorFormat(
            "#Leaderboards# The leaderboard reward threshold {0} lies outside 0..100; it is read as {1}",
            *natural, clamped);
    return int32_t(clamped);
}

}  // namespace

// Binds the parser's two hooks to RewardParserUtility, so code that takes a parser can be given
// other hooks in its place.
LeaderboardRewardCrateParser GameRewardCrateParser() {
    LeaderboardRewardCrateParser parser;
    parser.parseFallbackData = [](const LeaderboardRewardCrateParser::ItemResponseMap& pairs) {
        return RewardParserUtility::ParseFallbackData(pairs);
    };
    parser.parseCrateData = [](const std::vector<ItemResponseData>& items,
                               const Features::Crates::RewardMap& fallbacks) {
        const auto content =
            RewardParserUtility::ParseCrateData(items, UserDataContent::Permanent, &fallbacks, 0);
        // No content becomes an empty list, so users of the parser have no null to handle.
        return content != nullptr ? content->contents() : LeaderboardRewardCrateParser::CrateItems();
    };
    return parser;
}

// --- the fetch ------------------------------------------------------------------------------

void LTERewardsService::FetchLTERewards(const std::string& eventID, Complete onComplete) {
    // A second fetch is turned away and its callback answered at once with the default reply.
    // Letting it through would overwrite _eventID and _complete, and the first caller would lose
    // its answer.
    if (_waiting) {
        Debug::LogError("#Leaderboards# A rewards fetch is already waiting on this service; event id " +
                        eventID + " is not fetched");
        if (onComplete)
            onComplete(LeaderboardRewardResponseData(), _foundLeaderboardRewards, IsConnected());
        return;
    }
    _eventID = eventID;
    _complete = std::move(onComplete);
    BugSnagHelper::LogBreadCrumb("[EventController] Fetching Leaderboard Rewards", {{"eventID", eventID}});
    DEBUG_LOG("#Leaderboards# Fetching event id " + eventID);
    if (_sources.backend == nullptr) {
        Debug::LogError("#Leaderboards# There is no backend to fetch the leaderboard rewards from");
        Report(LeaderboardRewardResponseData());
        return;
    }
    // Set before the backend is called, because the answer may arrive within that call. Report
    // would then clear the flag, and setting it afterwards would block every later fetch.
    _waiting = true;
    // One outcome per fetch, whatever the backend calls; none once the service is gone.
    auto answered = std::make_shared<bool>(false);
    _sources.backend->GetLTERewards(
        eventID,
        [this, alive = _lifetime.Watch(), answered](const Engine::Json& reply) {
            // The watch must be tested before anything reaches through this, which may be gone by
            // the time the backend answers.
            if (!alive || *answered)
                return;
            *answered = true;
            // The flag is already set here, so a second answer that arrives while the caller's
            // callback is still running is ignored.
            OnLTERewardsReceived(reply);
        },
        [this, alive = _lifetime.Watch(), answered](const BackendError& error) {
            if (!alive || *answered)
                return;
            *answered = true;
            OnResponseError(error);
        });
}

void LTERewardsService::OnLTERewardsReceived(const Engine::Json& reply) {
    LeaderboardRewardResponseData outcome;
    try {
        outcome = ReceivedRewards(reply);
    } catch (const std::exception& e) {
        Debug::LogException(e);
        outcome = LeaderboardRewardResponseData();
    }
    // Kept outside the try block, so an exception from the caller's callback is not mistaken for a
    // bad reply and reported a second time.
    Report(outcome);
}

// Sorts a reply into three outcomes: from the cache when a required key is absent or null, the
// default when the rewards are empty or no object, and otherwise the parsed rewards. So a null
// "leaderboardRewards" falls back to the cache, but {} does not.
LeaderboardRewardResponseData LTERewardsService::ReceivedRewards(const Engine::Json& reply) {
    if (!IsLTERewardsValid(reply))
        return CachedRewards();
    // at() finds the key because IsLTERewardsValid has just checked it.
    const Engine::Json& rewards = reply.at("leaderboardRewards");
    if (!rewards.is_object() || rewards.empty()) {
        Debug::LogException(
            std::runtime_error("#Leaderboards# Check the Leaderboard Reward Tiers on Backend"));
        return LeaderboardRewardResponseData();
    }
    // Parsing comes before saving, so a refused reply cannot replace the last good one in the
    // cache.
    LeaderboardRewardResponseData read = ReadLeaderboardRewards(rewards, _eventID, _sources.crateParser);
    if (_sources.cache != nullptr)
        _sources.cache->SaveCache(read);
    // Reached only when neither parsing nor saving threw. Nothing here sets it back to false, so
    // it stays true for later fetches by this service, including failed ones.
    _foundLeaderboardRewards = true;
    BugSnagHelper::LogBreadCrumb("[EventController] Fetched Leaderboard Rewards", {{"eventID", _eventID}});
    return read;
}

void LTERewardsService::OnResponseError(const BackendError& error) {
    DEBUG_LOG_WARNING_FORMAT("#Leaderboards# Get LTE Rewards error: {0}\n{1}",
                             BackendError::TypeName(error.errorType), error.errorDescription);
    // The cache is left alone on a backend error; the caller gets the default reply.
    Report(LeaderboardRewardResponseData());
}

// Answers the waiting caller from the cache for the event of the last fetch. With no callback
// waiting, Report passes nothing on.
void LTERewardsService::FindCachedLeaderboardRewardResponseData() {
    Report(CachedRewards());
}

LeaderboardRewardResponseData LTERewardsService::CachedRewards() {
    try {
        const LeaderboardRewardResponseData cached =
            _sources.cache != nullptr ? _sources.cache->LoadCache() : LeaderboardRewardResponseData();
        DEBUG_LOG_FORMAT("#Leaderboards# Loading LTE Rewards Response Data from cache - Has Rewards: {0}",
                         cached.HasRewards());
        // The cache holds one reply for whichever event was saved last, so a record of another
        // event, or one without rewards, must not be served.
        if (cached.IsEvent(_eventID) && cached.HasRewards()) {
            _foundLeaderboardRewards = true;
            return cached;
        }
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    return LeaderboardRewardResponseData();
}

// A check given in the sources takes precedence over the ConnectionTester.
bool LTERewardsService::IsConnected() const {
    return _sources.isConnected ? _sources.isConnected() : Moorfield::Core::ConnectionTester::isConnected();
}

// Ends the fetch before calling back. _waiting is cleared and _complete emptied first, so the
// callback may start a new fetch from inside; emptying it afterwards would wipe out that new
// fetch's callback.
void LTERewardsService::Report(const LeaderboardRewardResponseData& reply) {
    _waiting = false;
    if (!_complete)
        return;
    const Complete complete = std::move(_complete);
    // A moved-from function object is left in an unspecified state, so it is emptied explicitly
    // for the check above to work next time.
    _complete = nullptr;
    // Members are read into locals ahead of the call, so nothing here depends on the service after
    // the callback has run.
    const bool found = _foundLeaderboardRewards;
    const bool connected = IsConnected();
    complete(reply, found, connected);
}

// --- reading the reply ------------------------------------------------------------------------

bool LTERewardsService::IsLTERewardsValid(const Engine::Json& reply) {
    if (!reply.is_object()) {
        DEBUG_LOG_WARNING(std::string("LTE rewards data is not valid: the reply is a ") +
                          std::string(Engine::JsonKindName(reply)) + ", not an object");
        return false;
    }
    // Both keys must be there and not null, although only the presence of "eventMilestones"
    // matters here; its contents are not read.
    for (const char* key : {"eventMilestones", "leaderboardRewards"}) {
        const auto found = reply.find(key);
        if (found == reply.end()) {
            DEBUG_LOG_WARNING(std::string("LTE rewards data is not valid: The given key '") + key +
                              "' was not present in the dictionary.");
            return false;
        }
        if (found->is_null())
            return false;
    }
    return true;
}

LTERewardsService::TierList LTERewardsService::ParseLeaderboardTierRewardData(
    const Engine::Json& leaderboardRewards) {
    TierList tiers;
    const Engine::Json* list = Engine::JsonMember(leaderboardRewards, "tiersAndRewards");
    if (list == nullptr)
        return tiers;
    const Engine::Json& objects = ReplyArray(*list, Limits::kMaxTiers, "\"tiersAndRewards\"");
    for (size_t i = 0; i < objects.size(); ++i) {
        const Engine::Json& object = objects[i];
        if (Engine::JsonMember(object, "rewards") != nullptr) {
            // The tier must be added before TierAt looks it up, since index i does not exist until
            // then.
            tiers.push_back(std::make_shared<LeaderboardTierRewardData>());
            TierAt(tiers, i).rewards = ParseTierRewards(object);
        }
        if (const Engine::Json* threshold = Engine::JsonMember(object, "threshold")) {
            // Read before the tier lookup, so an unreadable threshold is logged even if the lookup
            // then refuses the reply.
            const int32_t value = ReadThreshold(*threshold);
            TierAt(tiers, i).threshold = value;
        }
    }
    return tiers;
}

std::vector<ItemResponseData> LTERewardsService::ParseTierRewards(const Engine::Json& tier) {
    return ReadReplyItems(Engine::JsonMember(tier, "rewards"), Limits::kMaxItemsPerTier,
                          "a tier's \"rewards\"");
}

// Keeps the pairs in reply order, each an item and its replacement. An absent list gives no pairs.
LTERewardsService::ItemResponseMap LTERewardsService::ParseFallbackRewards(
    const Engine::Json& leaderboardRewards) {
    ItemResponseMap pairs;
    const Engine::Json* list = Engine::JsonMember(leaderboardRewards, "fallbackRewards");
    if (list == nullptr)
        return pairs;
    std::unordered_set<ItemResponseData> replaced;
    for (const Engine::Json& entry : ReplyArray(*list, Limits::kMaxFallbackRewards, "\"fallbackRewards\"")) {
        // Only the first two elements count; further ones in an entry are ignored.
        const Engine::Json* first = Engine::JsonElement(entry, 0);
        const Engine::Json* second = Engine::JsonElement(entry, 1);
        if (first == nullptr || second == nullptr)
            throw LTERewardsReplyError("a fallback entry does not hold two items");
        ItemResponseData item = ReadReplyItem(*first, "a fallback entry");
        ItemResponseData replacement = ReadReplyItem(*second, "a fallback entry");
        // insert copies the item, which leaves it free to be moved into the pair below. A repeated
        // item refuses the reply, because it would give one item two replacements.
        if (!replaced.insert(item).second)
            throw LTERewardsReplyError("a fallback entry repeats the item of an earlier one: " +
                                       item.ToString());
        pairs.emplace_back(std::move(item), std::move(replacement));
    }
    return pairs;
}

std::vector<ItemResponseData> LTERewardsService::ParseFeaturedRewards(
    const Engine::Json& leaderboardRewards) {
    return ReadReplyItems(Engine::JsonMember(leaderboardRewards, "featuredRewards"),
                          Limits::kMaxFeaturedRewards, "\"featuredRewards\"");
}

// Parses the list afresh at each call and matches on the display name alone. Searching from the
// back makes the later of two pairs with the same name win. No match, or a refused list, gives the
// default item.
ItemResponseData LTERewardsService::GetFallbackReward(const Engine::Json& leaderboardRewards,
                                                      const ItemResponseData& item) {
    try {
        const ItemResponseMap pairs = ParseFallbackRewards(leaderboardRewards);
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
            if (it->first.displayName == item.displayName)
                return it->second;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    return ItemResponseData();
}

// All three lists are parsed before the record is built, so a refusal in any of them leaves no
// half-filled record. The event id goes in as well, and CachedRewards later checks it before
// serving the record.
LeaderboardRewardResponseData LTERewardsService::ReadLeaderboardRewards(
    const Engine::Json& leaderboardRewards, const std::string& eventID,
    const LeaderboardRewardCrateParser& parser) {
    TierList tiers = ParseLeaderboardTierRewardData(leaderboardRewards);
    ItemResponseMap fallbacks = ParseFallbackRewards(leaderboardRewards);
    std::vector<ItemResponseData> featured = ParseFeaturedRewards(leaderboardRewards);
    return LeaderboardRewardResponseData(std::move(tiers), std::move(fallbacks), std::move(featured), eventID,
                                         parser);
}
