#pragma once
// What the store screen's sections, cards and small dialog work with: the
// player's balances and display offsets, the dialog manager, the design data,
// the store service, the current content and event, the time skip's payout
// and the skip itself, the automated businesses, the store's card slots and
// the offer wall. The program installs the source that reads the running
// services (FromRunningGame fills what the store can reach itself); tests
// install their doubles. Without a source every member is null or empty, and
// the sections show what their data says and buy nothing.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/DateTime.h"
#include "engine/Event.h"

class CurrencyOffsets;
class DataManager;
class IProgressData;
class IStoreCurrencyCardData;
class IUpgradeable;
class LootExplosion;
class ScreenManager;
class StoreLiquorCardData;
class StoreOfferwall;
class StorePurchasing;
class StoreState;
class UserDataService;
class Wallet;

struct StoreSectionServices {
    Wallet* wallet = nullptr;
    CurrencyOffsets* offsets = nullptr;
    ScreenManager* screens = nullptr;
    const DataManager* data = nullptr;
    // The store service; null while none runs.
    StorePurchasing* store = nullptr;
    // The loot flying to the HUD; without it a purchase's currency shows at once.
    LootExplosion* loot = nullptr;
    // The offer wall; null until the game has one.
    StoreOfferwall* offerwall = nullptr;

    UserDataContent content = UserDataContent::Permanent;
    // The running event's id (the analytics' sub-source of event purchases).
    std::string eventId;
    // The player's premium-currency test group.
    std::string zoltCoinsTestGroup;

    // The event theme's liquor packs (the liquor list of the event content).
    std::vector<std::shared_ptr<StoreLiquorCardData>> eventLiquorCards;

    // The server-safe now; the wall clock's UTC when not given.
    std::function<Engine::DateTime()> now;
    // The cash the automated businesses of the current world make up to the time.
    std::function<double(Engine::DateTime finishingTime)> timeSkipReward;
    // Moves the businesses, the store, the liquor ad and the trades ahead by the hours.
    std::function<void(double hours)> skipTime;
    // Saves the player to the cloud.
    std::function<void()> saveRemote;
    // The automated businesses of the season.
    std::function<int32_t()> automatedBusinessCount;
    // A liquor pack was paid and its liquor added.
    std::function<void(const StoreLiquorCardData& pack)> softCurrencyPurchased;

    // The feature flag of the premium-currency cards' discount callout.
    std::function<bool()> discountCallout;
    // The percentage a pack saves against the reference pack (the store service's).
    std::function<float(const IStoreCurrencyCardData& card, const IStoreCurrencyCardData& reference)>
        discountPercentage;

    // The store's card slots of the current content; null without a player.
    std::function<std::shared_ptr<StoreState>()> storeState;
    // The player's owned upgradeable of the data in the current progress; null for none.
    std::function<std::shared_ptr<IUpgradeable>(const IProgressData& data)> ownedUpgradeable;
    // Sells one card of the upgradeable for the price (the purchase sound, the
    // card, the price removed, the store's purchase count raised).
    std::function<void(const std::shared_ptr<IUpgradeable>& upgradeable, UserDataCurrency currency,
                       double price)>
        purchaseStoreCard;
    // Raised when the player's cards change; null without a player.
    Engine::Subscribable<>* cardsChanged = nullptr;

    // What the store reaches of the running player service itself: wallet,
    // offsets, content, event, test group, time-skip payout, the businesses'
    // part of the skip, the liquor purchase event, the store state and the
    // owned upgradeables; the rest stays as given.
    static StoreSectionServices FromRunningGame(UserDataService* player, StoreSectionServices given);

    using Source = std::function<StoreSectionServices()>;
    // Installs the source (an empty one removes it).
    static void Install(Source source);
    // What the source gives now; all null without one.
    static StoreSectionServices Current();
};
