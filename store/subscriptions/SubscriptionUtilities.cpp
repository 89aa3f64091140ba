/*
 * Turns the numbers of a repeater's record into the strings the store banner and dialog show. The
 * amount and daily figures start in the private helpers, which read the reward at the player's
 * level and the collect time and replace unusable values by 0, and end in WriteInvariant.
 * FreeTrialReward goes the other way: it reads the hours and reward back from text, so what it
 * accepts has to match what the writers here produce. The methods keep no state between calls and
 * may be called in any order.
 */
#include "store/subscriptions/SubscriptionUtilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

#include "core/Debug.h"
#include "data/records/CrateItemDataBase.h"
#include "data/records/UILocalizationSettings.h"
#include "data/records/UserDataCurrency.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "store/subscriptions/InlineSpriteSet.h"

namespace Moorfield::Subscriptions::Scripts::Utilities {

namespace {

using Moorfield::Core::Debug;

constexpr const char* kTag = "#SubscriptionUtilities# ";

// The player's level of the repeater in the main game; 0 (the first perk) without one.
int32_t PlayersLevel(const RepeaterData& data) {
    // Asks for the Permanent content whatever mode is on, so the level behind the shown reward is
    // that of the main game even during event content.
    const std::shared_ptr<Repeater> repeater =
        RepeaterUtilities::GetRepeater(data, UserDataContent::Permanent);
    return repeater != nullptr ? repeater->level() : 0;
}

// The reward's quantity, or 0 (logged) for one that is not a finite number of 0 or more.
double RewardQuantity(const RepeaterData& data) {
    const std::shared_ptr<CrateItemDataBase> reward =
        RepeaterUtilities::GetRepeaterReward(data, PlayersLevel(data));
    // A level without a reward gives 0 without a log; only a reward with an unusable quantity is
    // logged.
    if (reward == nullptr)
        return 0;
    const double quantity = reward->GetRewardItemQuantity();
    if (!std::isfinite(quantity) || quantity < 0) {
        Debug::LogError(std::string(kTag) + "the reward of " + data.name + " is not a usable quantity (" +
                        SubscriptionUtilities::WriteInvariant(quantity) + "): shown as 0");
        return 0;
    }
    return quantity;
}

// The base collect time, or 0 (logged) for a negative one.
Engine::TimeSpan CollectTime(const RepeaterData& data) {
    const Engine::TimeSpan time = data.baseCollectTime();
    // A time of exactly 0 passes through unlogged, so a caller that divides by it needs its own
    // check, as CalculateDailyRewardAmount has.
    if (time.TotalSeconds() < 0) {
        Debug::LogError(std::string(kTag) + "the collect time of " + data.name + " is negative: shown as 0");
        return Engine::TimeSpan();
    }
    return time;
}

// The whole text read as a number; none for an empty text, trailing characters or a non-finite value.
std::optional<double> ReadNumber(const std::string& text) {
    // strtod skips leading white space by itself, so " 24" has to be refused before the call.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the last character: "24h" stops at the "h" and gives no number.
    // strtod also reads words such as "inf" and "nan", which the finite check refuses.
    if (end != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::string SubscriptionUtilities::WriteInvariant(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Below 9.0e15 a double holds each whole number exactly, so "%.0f" prints the true digits:
    // 1500000 gives "1500000". Larger values take the "%.15g" path below and may come out with an
    // exponent.
    if (value == std::floor(value) && std::fabs(value) < 9.0e15) {
        char whole[32];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        return whole;
    }
    char text[40];
    // Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 is written "0.3",
    // not "0.30000000000000004".
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string SubscriptionUtilities::Text(const UILocalizationSettings* texts, UiTextKey key,
                                        const std::vector<Engine::FormatArg>& args) {
    if (texts == nullptr)
        return {};
    const UILocalizationSettings::Text& text = texts->Get(key);
    // Without arguments the text is not formatted at all, so a text that has slots comes back with
    // them unfilled and nothing is logged.
    if (args.empty())
        return text.GetLocalized();
    // The slots come from localized data and can disagree with the arguments the code passes.
    // Catching the mismatch here costs one unfilled text instead of the whole banner or dialog.
    try {
        return text.FormatLocalized(args);
    } catch (const Engine::FormatException& error) {
        Debug::LogError(std::string(kTag) + "the text " + std::string(key.field) +
                        " does not take its arguments: " + error.what());
        return text.GetLocalized();
    }
}

std::string SubscriptionUtilities::GetRewardAmount(const RepeaterData& data) {
    return WriteInvariant(RewardQuantity(data));
}

std::string SubscriptionUtilities::CollectTimeInHours(Engine::TimeSpan collectTime) {
    double hours = collectTime.TotalHours();
    if (!std::isfinite(hours) || hours < 0)
        hours = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", hours);
    std::string written = text;
    // The trimming stops at the decimal point, which protects the zeros of the whole part: 10
    // hours is written "10.00", becomes "10." and then "10", never "1".
    if (hours >= 1) {
        written.erase(0, std::min(written.find_first_not_of('0'), written.size()));
        while (!written.empty() && written.back() == '0')
            written.pop_back();
        if (!written.empty() && written.back() == '.')
            written.pop_back();
    }
    return written;
}

std::string SubscriptionUtilities::GetCollectTimeInHours(const RepeaterData& data) {
    return CollectTimeInHours(CollectTime(data));
}

std::string SubscriptionUtilities::CalculateDailyRewardAmount(const RepeaterData& data) {
    const double seconds = CollectTime(data).TotalSeconds();
    // Written as a negated comparison so that NaN is turned away together with 0; the division
    // below needs seconds above 0.
    if (!(seconds > 0))
        return "0";
    // Rounded down so that the banner does not promise more than a day yields: a reward of 100
    // every 25200 s (7 hours) is 100 x 86400 / 25200 = 342.86, shown as "342".
    const double daily = std::floor(RewardQuantity(data) * SECONDS_IN_DAY / seconds);
    return WriteInvariant(std::isfinite(daily) ? daily : 0);
}

std::string SubscriptionUtilities::GetRewardCurrencyIcon(const RepeaterData& data,
                                                         const InlineSpriteSet* spriteSet) {
    if (spriteSet == nullptr)
        return {};
    // Takes the first perk whatever the player's level, unlike the amount, which follows the
    // level. An empty list or a null first perk ends in the empty string below.
    const auto& perks = data.upgradeBonuses();
    const std::shared_ptr<CrateItemDataBase> reward =
        !perks.empty() && perks.front() != nullptr ? perks.front()->reward() : nullptr;
    if (reward == nullptr)
        return {};
    const std::string name = CurrencyEnumName(CurrencyOfCrateItem(*reward));
    if (!spriteSet->HasSprite(name)) {
        Debug::LogError("#StoreSubscriptionBanner# Could not find sprite with name '" + name + "' in '" +
                        spriteSet->displayName() + "'.");
        return {};
    }
    return "<sprite name=\"" + name + "\">";
}

int64_t SubscriptionUtilities::FreeTrialReward(const std::string& hoursText, const std::string& rewardText) {
    const std::optional<double> hours = ReadNumber(hoursText);
    const std::optional<double> reward = ReadNumber(rewardText);
    // Zero hours would divide by zero and a fractional reward such as "1.5" is not a payable
    // amount; both give 0, as does text that does not read as a number.
    if (!hours || !(*hours > 0) || !reward || *reward != std::floor(*reward) || *reward < 0)
        return 0;
    // Rounded up, unlike the daily amount: 7 every 5 hours is 72 / 5 x 7 = 100.8, which pays 101.
    const double trial = std::ceil(FREE_TRIAL_HOURS / *hours * *reward);
    constexpr double kMost = double(std::numeric_limits<int32_t>::max());
    // The check comes before the cast, since converting a double that does not fit the integer
    // type is undefined.
    if (!std::isfinite(trial) || trial > kMost) {
        Debug::LogError(std::string(kTag) + "the free trial's reward (" + rewardText + " every " + hoursText +
                        " hours) is out of range: shown as " + WriteInvariant(kMost));
        return int64_t(kMost);
    }
    return int64_t(trial);
}

std::string SubscriptionUtilities::FormatDate(Engine::DateTime date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.Day(), date.Month(), date.Year());
    return text;
}

bool SubscriptionUtilities::IsOpenableAddress(const std::string& address) {
    const size_t colon = address.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = address.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Needs at least one character after the colon, so a bare "mailto:" is refused.
    if (scheme == "mailto")
        return colon + 1 < address.size();
    // A web address needs its host after "//".
    return (scheme == "http" || scheme == "https") && address.compare(colon + 1, 2, "//") == 0 &&
           colon + 3 < address.size();
}

}  // namespace Moorfield::Subscriptions::Scripts::Utilities
