/*
 * Books rewards into the wallet, the card record, the shards or a world record, and returns what
 * was booked so that the caller can show it. Currency keeps its fraction, while cards and shards
 * pass through GrantableCount and become whole numbers. The wallet, cards and account are fetched
 * through the functions in _books during each grant, so no fetched pointer is kept between calls.
 * GrantUnlock uses no books: it writes to the world record its caller passes in.
 */
#include "rewards/GameRewardGrants.h"

#include <cmath>
#include <limits>

#include "core/Debug.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "engine/Wiring.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

namespace {

using Moorfield::Core::Debug;

constexpr const char* kTag = "[RewardGrants] ";

// The amount when it may be granted: finite and not negative; else 0, logged.
double Grantable(double amount, const std::string& what) {
    if (std::isfinite(amount) && amount >= 0)
        return amount;
    Debug::LogError(std::string(kTag) + what + ": " + std::to_string(amount) +
                    " is not a finite amount of at least 0; nothing granted");
    return 0;
}

// The whole number a count grants: cut toward zero, held at the 32-bit limit.
int32_t GrantableCount(double count, const std::string& what) {
    // Refused input is already 0 here, so a negative count cannot reach the cast. For example, 3.9
    // gives 3, 0.5 gives 0, -2 is logged and gives 0, and 3000000000 is logged and gives
    // 2147483647.
    const double amount = std::trunc(Grantable(count, what));
    // A double holds this limit exactly, so the comparison is exact. It has to come before the
    // cast, because converting a double beyond the int32_t range is undefined behaviour.
    constexpr double kMax = double(std::numeric_limits<int32_t>::max());
    if (amount > kMax) {
        Debug::LogError(std::string(kTag) + what + ": " + std::to_string(count) +
                        " is past the 32-bit limit; held there");
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(amount);
}

}  // namespace

GameRewardGrants GameRewardGrants::Over(Wallet* wallet, PlayerCards* cards) {
    return GameRewardGrants({.wallet = [wallet] { return wallet; },
                             .cards = [cards] { return cards; },
                             .user = [] { return UserData::current(); }});
}

GameRewardGrants& GameRewardGrants::Game() {
    return Engine::Wired<GameRewardGrants>("rewards");
}

void GameRewardGrants::Install(Books books) {
    Game()._books = std::move(books);
}

double GameRewardGrants::GrantCurrency(UserDataCurrency currency, double amount,
                                       const CurrencyChangeOptions& options, UserDataContent content) {
    if (currency != UserDataCurrency::Cash && currency != UserDataCurrency::Liquor &&
        currency != UserDataCurrency::ZoltCoins) {
        Debug::LogError(std::string(kTag) + "currency " + CurrencyEnumName(currency) +
                        " is no reward; nothing granted");
        return 0;
    }
    // Grantable returns 0 both for a refused amount and for a real 0, so the test is made here to
    // tell them apart: a refused amount stops after the log line, while a real 0 goes on to
    // AddCurrency.
    if (!(std::isfinite(amount) && amount >= 0)) {
        Grantable(amount, CurrencyEnumName(currency) + " from " + options.source);
        return 0;
    }
    // Calling an empty std::function throws, so the function is tested before the pointer it
    // returns.
    Wallet* wallet = _books.wallet ? _books.wallet() : nullptr;
    if (wallet == nullptr)
        return 0;
    const double granted = amount;
    // ZoltCoins are shared by both contents: they never go to one.
    wallet->AddCurrency(currency, granted, options,
                        currency == UserDataCurrency::ZoltCoins ? UserDataContent::None : content);
    return granted;
}

int32_t GameRewardGrants::GrantCards(const IProgressData& target, double count,
                                     const ItemAnalytics& analytics, UserDataContent content) {
    // The count is converted before the port is looked up, so a bad count is logged even when
    // there is no card record.
    const int32_t granted = GrantableCount(count, "cards of " + target.GetDataName());
    PlayerCards* cards = _books.cards ? _books.cards() : nullptr;
    if (granted <= 0 || cards == nullptr)
        return 0;
    if (!cards->AddCards(target, granted, analytics.send, analytics.source, analytics.subSource,
                         analytics.itemType, analytics.itemName, analytics.itemAmount, content))
        return 0;
    return granted;
}

int32_t GameRewardGrants::GrantShards(const std::string& shardType, double count,
                                      const ItemAnalytics& analytics) {
    const int32_t granted = GrantableCount(count, "shards of " + shardType);
    // The local shared pointers keep the account and its shards alive until the booking has
    // returned.
    const std::shared_ptr<UserData> user = _books.user ? _books.user() : nullptr;
    const std::shared_ptr<Shards> shards = user ? user->shards() : nullptr;
    if (granted <= 0 || shards == nullptr)
        return 0;
    return shards->AddShards(shardType, granted, analytics) ? granted : 0;
}

bool GameRewardGrants::GrantUnlock(UserProgressData& world, UpgradeableType type,
                                   const UserProgressData::ItemPtr& item, const std::string& source,
                                   const std::string& subSource) {
    if (item == nullptr)
        return false;
    // The business case breaks out to the error below; the other cases return the world record's
    // own answer.
    switch (type) {
        case UpgradeableType::Character:
            return world.AddCharacter(item, false, source, subSource);
        case UpgradeableType::Repeater:
            return world.AddRepeater(item, false, source, subSource);
        case UpgradeableType::Costume:
            return world.AddCostume(item, false, source, subSource);
        case UpgradeableType::Business:
            break;
    }
    Debug::LogError(std::string(kTag) + "a business is no reward; nothing granted");
    return false;
}
