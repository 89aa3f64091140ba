/*
 * Builds the payloads of the game's analytics events and the helpers that shape their values.
 * Apart from the currency event, the classes here hand an event name to their base and fill the
 * inherited _fields in the constructor, so an event is complete once constructed.
 * GameCurrencyEvent instead gathers entries after construction: its Add methods build one through
 * GameEntry or EconomyEntry and append it to the in or out side. Texts mostly pass through Cut
 * with a size limit, and floating-point values are clamped, split or checked for being finite
 * before they are stored. The state shared between events is the static balanceSource hook and the
 * current player, both read while a currency entry is built.
 */
#include "analytics/telvar/GameTelvarEvents.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/text/FormattingUtilities.h"
#include "engine/Format.h"
#include "player/records/User.h"
#include "player/records/UserData.h"

namespace Moorfield::Services::Telvar {

// Starts out empty, and CurrentBalance tests for that before calling it, since invoking an empty
// std::function throws. Being static, one assignment affects every GameCurrencyEvent.
std::function<double(UserDataCurrency)> GameCurrencyEvent::balanceSource;

namespace {

// Shortens the calls below to TelvarEvent's own formatting, so the text rule stays in one place
// and each call only picks its limit.
std::string Cut(const std::string& text, int32_t size) {
    return TelvarEvent::FormatString(text, size);
}

// Works byte by byte. The lambda takes an unsigned char because std::tolower is undefined for
// negative values, which a plain char holding a non-ASCII byte can have.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Toward zero, limited to the 32-bit range (NaN counts as 0).
int32_t ClampToInt32(double amount) {
    // Has to come first: NaN fails both range comparisons below and would reach the cast, where
    // converting it is undefined.
    if (std::isnan(amount))
        return 0;
    // Both limits are exact as doubles, so comparing before the cast keeps the cast defined.
    // Infinities are caught here too. For example, 3e9 gives 2147483647, and -2.7 gives -2.
    const double truncated = std::trunc(amount);
    if (truncated >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (truncated <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(truncated);
}

// Prefers the hook, then the current player, and reports 0 when there is no player. Any currency
// other than ZoltCoins is answered with the liquor balance, so callers must ask for these two
// only, as GameEntry does.
double CurrentBalance(UserDataCurrency currency) {
    if (GameCurrencyEvent::balanceSource)
        return GameCurrencyEvent::balanceSource(currency);
    const std::shared_ptr<UserData> user = UserData::current();
    if (!user)
        return 0;
    return currency == UserDataCurrency::ZoltCoins ? user->zoltCoins() : user->liquors();
}

}  // namespace

// Only repacks the result of User's split into this module's own type; the dividing rule lives in
// User, so a change there also changes the cash and boss fight events.
SplitAmount SplitDoubleIntoComponents(double amount) {
    const User::SplitDouble split = User::SplitDoubleIntoComponents(amount);
    return {split.mantissa, split.exponent};
}

std::string RemapCurrencyName(UserDataCurrency currency) {
    switch (currency) {
        case UserDataCurrency::ZoltCoins:
            return "Diamonds";
        case UserDataCurrency::Liquor:
            return "PuffPuff";
        default: {
            // A value without a member name is written as its number. The null test is needed
            // because building a std::string from a null pointer is undefined.
            const char* name = CurrencyMemberName(currency);
            return name != nullptr ? name : std::to_string(int32_t(currency));
        }
    }
}

std::string PrefixCurrencyForTimeLimitedEvent(const std::string& name) {
    // An empty name must return early, because substr(1) on an empty string throws
    // std::out_of_range.
    if (name.empty())
        return "event";
    // Only the first letter changes. GameEntry lowers the name beforehand, so Liquor goes from
    // "PuffPuff" to "puffpuff" to "eventPuffpuff", and the inner capital is lost.
    return "event" + std::string(1, char(std::toupper(static_cast<unsigned char>(name[0])))) + name.substr(1);
}

// Returns text, not a number, so trailing zeros survive: 1.5 is sent as "1.500".
std::string MantissaText(float mantissa) {
    return Engine::Format("{0:F3}", mantissa);
}

Engine::Json GameCurrencyEvent::GameEntry(UserDataCurrency currency, const std::string& source,
                                          const std::string& subsource, const std::string& itemType,
                                          const std::string& itemSubType, const std::string& itemName,
                                          int32_t numberOfPurchases, double amount, int32_t itemsPerPurchase,
                                          const std::string& itemDisplayName, bool eventContent) const {
    // Lowering comes before prefixing; the other way round would also lower the capital that the
    // prefix step adds, giving "eventdiamonds" in place of "eventDiamonds".
    std::string name = Lower(RemapCurrencyName(currency));
    if (eventContent)
        name = PrefixCurrencyForTimeLimitedEvent(name);
    Engine::Json entry = CurrencyEntry(name, ClampToInt32(amount), source, subsource, itemType, itemSubType,
                                       itemName, numberOfPurchases, itemsPerPurchase, itemDisplayName);
    // Other currencies skip this step and keep whatever CurrencyEntry put in the entry.
    if (currency == UserDataCurrency::ZoltCoins || currency == UserDataCurrency::Liquor) {
        const double balance = CurrentBalance(currency);
        // The balance stays a double, so unlike the amount it isn't held to 32 bits: for 5e9 the
        // amount is sent as 2147483647 but the balance as 5000000000. JSON has no form for NaN or
        // infinity, hence the 0.
        entry["currencyBalance"] = std::isfinite(balance) ? std::trunc(balance) : 0.0;
    }
    return entry;
}

// The balance is read during this call, not when the event is sent, so several entries in one
// event can carry different balances. The amount's sign is left alone; direction is told only by
// the list the entry joins.
void GameCurrencyEvent::AddCurrencyIn(UserDataCurrency currency, const std::string& source,
                                      const std::string& subsource, const std::string& itemType,
                                      const std::string& itemSubType, const std::string& itemName,
                                      int32_t numberOfPurchases, double amount, int32_t itemsPerPurchase,
                                      const std::string& itemDisplayName, bool eventContent) {
    AppendCurrencyIn(GameEntry(currency, source, subsource, itemType, itemSubType, itemName,
                               numberOfPurchases, amount, itemsPerPurchase, itemDisplayName, eventContent));
}

void GameCurrencyEvent::AddCurrencyOut(UserDataCurrency currency, const std::string& source,
                                       const std::string& subsource, const std::string& itemType,
                                       const std::string& itemSubType, const std::string& itemName,
                                       int32_t numberOfPurchases, double amount, int32_t itemsPerPurchase,
                                       const std::string& itemDisplayName, bool eventContent) {
    AppendCurrencyOut(GameEntry(currency, source, subsource, itemType, itemSubType, itemName,
                                numberOfPurchases, amount, itemsPerPurchase, itemDisplayName, eventContent));
}

// Takes the currency name and the balance straight from the caller: no remapping, lowering, event
// prefix or player lookup happens here, unlike in GameEntry.
Engine::Json GameCurrencyEvent::EconomyEntry(const std::string& currencyName, int32_t amount,
                                             const std::string& source, const std::string& subsource,
                                             const std::string& itemType, const std::string& itemName,
                                             int32_t itemAmount, int32_t balance) {
    Engine::Json entry = Engine::Json::object();
    entry["currencyName"] = currencyName;
    entry["amount"] = amount;
    entry["source"] = Cut(source, 64);
    entry["subsource"] = Cut(subsource, 64);
    entry["itemType"] = Cut(itemType, 64);
    entry["itemSubType"] = "";
    entry["itemName"] = itemName;
    entry["itemAmount"] = itemAmount;
    entry["itemCount"] = 0;
    entry["itemDisplayName"] = "";
    entry["currencyBalance"] = balance;
    return entry;
}

void GameCurrencyEvent::AddEconomyVariableIn(const std::string& currencyName, int32_t amount,
                                             const std::string& source, const std::string& subsource,
                                             const std::string& itemType, const std::string& itemName,
                                             int32_t itemAmount, int32_t balance) {
    AppendCurrencyIn(
        EconomyEntry(currencyName, amount, source, subsource, itemType, itemName, itemAmount, balance));
}

void GameCurrencyEvent::AddEconomyVariableOut(const std::string& currencyName, int32_t amount,
                                              const std::string& source, const std::string& subsource,
                                              const std::string& itemType, const std::string& itemName,
                                              int32_t itemAmount, int32_t balance) {
    AppendCurrencyOut(
        EconomyEntry(currencyName, amount, source, subsource, itemType, itemName, itemAmount, balance));
}

// The amount travels as two fields, and a reader gets it back as amount_base times 1000 to the
// power amount_exp. By the rule stated in the header, 2500000 is divided twice and becomes "2.500"
// with exponent 2.
GameCashEvent::GameCashEvent(const char* name, double amount, const std::string& source,
                             const std::string& subsource, const std::string& itemType,
                             const std::string& itemName, int32_t itemAmount)
    : GameTelvarEvent(name) {
    const SplitAmount split = SplitDoubleIntoComponents(amount);
    _fields["amount_base"] = MantissaText(split.mantissa);
    _fields["amount_exp"] = split.exponent;
    _fields["source"] = Cut(source, 64);
    _fields["subsource"] = Cut(subsource, 64);
    _fields["item_type"] = Cut(itemType, 64);
    _fields["item_name"] = Cut(itemName, 64);
    _fields["item_amount"] = itemAmount;
}

BossFightCompleteEvent::BossFightCompleteEvent(Result result, float secondsRemaining, double tapPower,
                                               const std::string& reward)
    : GameTelvarEvent("bossFight") {
    (void)secondsRemaining;
    // A Result cast from a number other than 0 or 1 is sent as an empty text.
    _fields["result"] = Cut(result == Result::Win    ? "win"
                            : result == Result::Lose ? "lose"
                                                     : "",
                            RESULT_SIZE);
    const SplitAmount split = SplitDoubleIntoComponents(tapPower);
    _fields["tap_power_base"] = MantissaText(split.mantissa);
    _fields["tap_power_exp"] = split.exponent;
    _fields["reward"] = Cut(reward, REWARD_SIZE);
}

PlotPointDialogViewedEvent::PlotPointDialogViewedEvent(const std::string& plotPointName,
                                                       int32_t plotPointNumber, int32_t dialogScreenNumber,
                                                       int32_t totalDialogScreens, float durationSeconds)
    : GameTelvarEvent("dialogEvent") {
    _fields["name"] = Cut(plotPointName, PLOT_POINT_NAME_SIZE);
    _fields["plot_point"] = plotPointNumber;
    _fields["dialog_screen"] = dialogScreenNumber;
    _fields["total_dialog"] = totalDialogScreens;
    // Rounds down to whole seconds, so 12.9 becomes 12; a NaN or infinite duration is sent as 0.
    _fields["duration"] = std::isfinite(durationSeconds) ? double(std::floor(durationSeconds)) : 0.0;
}

// Derives from TelvarEvent directly, so it doesn't get what GameTelvarEvent adds to the game's
// other events.
UITelvarEvent::UITelvarEvent(const std::string& source, const std::string& subsource)
    : TelvarEvent(EVENT_NAME) {
    _fields["source"] = Cut(source, SOURCE_SIZE);
    _fields["subsource"] = Cut(subsource, SUB_SOURCE_SIZE);
}

// Reuses the two UI fields: the graphics version travels as "source" and the memory size, as
// decimal text, as "subsource". The "name" field set in the body is what tells this event from a
// plain "ui" one.
GraphicSpecsTelvarEvent::GraphicSpecsTelvarEvent(const std::string& graphicVersion,
                                                 int32_t systemRamMegabytes)
    : UITelvarEvent(graphicVersion, std::to_string(systemRamMegabytes)) {
    _fields["name"] = NAME;
}

// The item type isn't checked against the ITEM_TYPE constants; whatever text the caller passes is
// sent.
UnlockEvent::UnlockEvent(const std::string& source, const std::string& subsource, const std::string& itemName,
                         const std::string& itemType)
    : GameTelvarEvent("unlock") {
    _fields["source"] = Cut(source, STRING_SIZE);
    _fields["subsource"] = Cut(subsource, STRING_SIZE);
    _fields["itemName"] = Cut(itemName, STRING_SIZE);
    _fields["itemType"] = Cut(itemType, STRING_SIZE);
}

// The match is exact and case-sensitive. ContentSummaryItemsEvent calls this as well, so a summary
// and its items name the same source alike.
std::string ContentSummaryEvent::ContentSource(const std::string& source) {
    return Cut(source == "main-game" ? "main" : source, SOURCE_SIZE);
}

ContentSummaryEvent::ContentSummaryEvent(const std::string& contentType, const std::string& source,
                                         int32_t rewardTier, const std::string& summaryId,
                                         const std::string& leaderboardStanding)
    : GameTelvarEvent("contentSummary") {
    _fields["contentType"] = Cut(contentType, CONTENT_TYPE_SIZE);
    _fields["source"] = ContentSource(source);
    // Sent one higher and as text, so tier 0 becomes "1". Widening to 64 bits before adding avoids
    // signed overflow at the largest int32_t, which becomes "2147483648".
    _fields["rewardTier"] = Cut(std::to_string(int64_t(rewardTier) + 1), REWARD_TIER_SIZE);
    _fields["leaderboardStanding"] = Cut(leaderboardStanding, LEADERBOARD_SIZE);
    _fields["summaryId"] = Cut(summaryId, SUMMARY_ID_SIZE);
}

ContentSummaryItemsEvent::ContentSummaryItemsEvent(const std::string& itemName, const std::string& itemType,
                                                   int32_t itemCount, int32_t itemLevel,
                                                   const std::string& itemRarity, const std::string& source,
                                                   const std::string& subsource, int32_t rewardTier,
                                                   const std::string& summaryId)
    : GameTelvarEvent("contentSummaryItems") {
    // The two currency names are compared before lowering, with capitals and exclamation mark as
    // they stand; any other spelling, such as "Zolt Coins", just becomes "zolt coins".
    const std::string name = itemName == "Zolt Coins!" ? "zoltcoin"
                             : itemName == "Liquors!"  ? "liquor"
                                                       : Lower(itemName);
    const std::string type = itemType == "ZoltCoins" ? "hard_currency"
                             : itemType == "Liquors" ? "soft_currency"
                                                     : Lower(itemType);
    _fields["itemName"] = Cut(name, 64);
    _fields["itemType"] = Cut(type, 64);
    _fields["itemCount"] = itemCount;
    _fields["itemLevel"] = itemLevel;
    _fields["itemRarity"] = Cut(itemRarity, 64);
    _fields["source"] = ContentSummaryEvent::ContentSource(source);
    _fields["subsource"] = Cut(subsource, 64);
    _fields["rewardTier"] = std::to_string(int64_t(rewardTier) + 1);
    _fields["summaryId"] = Cut(summaryId, 256);
}

// Each part ends with its own bar, so the text keeps a trailing one: no cash and the items Bob
// with 2 and Card with 1 give "Bob,2|Card,1|".
std::string GenerateRewardString(double cash, const std::vector<RewardedItem>& items) {
    std::string text;
    // The display formatter refuses amounts it cannot write: such cash is left out.
    if (std::isfinite(cash) && cash > 0)
        text += "cash," + FormattingUtilities::FormatDoubles(cash, true, true, 3, true, false) + "|";
    // Items keep their order and none is dropped: one with a zero quantity is still listed, and a
    // non-finite quantity is written as 0.
    for (const RewardedItem& item : items)
        text += item.name + "," +
                Engine::Format("{0:F0}", std::isfinite(item.quantity) ? item.quantity : 0.0) + "|";
    return text;
}

TrunkOpenedEvent::TrunkOpenedEvent(const std::string& source, const std::string& subSource,
                                   const std::string& itemType, const std::string& itemName,
                                   double cashReward, const std::vector<RewardedItem>& rewards)
    : GameTelvarEvent("trunkOpened") {
    _fields["source"] = Cut(source, STRING_SIZE);
    _fields["subsource"] = Cut(subSource, STRING_SIZE);
    _fields["item_name"] = Cut(itemName, STRING_SIZE);
    _fields["item_type"] = Cut(itemType, STRING_SIZE);
    // The limit applies to the joined text, cash part included, not to each item.
    _fields["reward"] = Cut(GenerateRewardString(cashReward, rewards), REWARDS_SIZE);
}

// Depends on its arguments alone; the constructor supplies the clock, so a fixed time gives a
// repeatable text.
std::string EventRewardEvent::ClientDetails(Engine::DateTime utcNow, Engine::TimeSpan serverOffset,
                                            bool connected) {
    return utcNow.ToString() + "|" + serverOffset.ToString() + "|" + (connected ? "True" : "False");
}

EventRewardEvent::EventRewardEvent(const std::string& eventId, int32_t rewardTier,
                                   const std::vector<RewardedItem>& rewards, int32_t eventLiquorConverted,
                                   int32_t liquorGained, Engine::TimeSpan serverOffset, bool connected)
    : GameTelvarEvent("eventReward") {
    _fields["eventId"] = eventId;
    _fields["rewardTier"] = rewardTier;
    // Passing 0 as cash leaves out the cash part, so the text lists items only.
    _fields["rewards"] = GenerateRewardString(0, rewards);
    _fields["eventLiquorConverted"] = eventLiquorConverted;
    _fields["liquorGained"] = liquorGained;
    // The time is taken when the event is constructed, so create it at the moment of collection.
    _fields["clientDetails"] = ClientDetails(Engine::DateTime::UtcNow(), serverOffset, connected);
}

LeaderboardRewardEvent::LeaderboardRewardEvent(const std::string& eventId, int32_t rewardTier,
                                               const std::vector<RewardedItem>& rewards,
                                               int32_t leaderboardStanding)
    : GameTelvarEvent("leaderboardReward") {
    _fields["eventId"] = Cut(eventId, EVENT_ID_SIZE);
    // Sent as the number given, without the shift by one that the content summary events apply, so
    // the tiers of the two kinds don't compare directly.
    _fields["rewardTier"] = rewardTier;
    _fields["rewards"] = Cut(GenerateRewardString(0, rewards), REWARDS_SIZE);
    _fields["leaderboardStanding"] = leaderboardStanding;
}

}  // namespace Moorfield::Services::Telvar
