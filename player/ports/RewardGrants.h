#pragma once
// The one way a reward reaches the player, as the modules below the rewards
// see it: currency, cards and shards, each booked once with its analytics
// texts. The rewards subsystem's GameRewardGrants (rewards/GameRewardGrants.h)
// implements it; a lower module's grant path (a shard unlock's cards, the
// social connect's coins) is handed one at set-up and never books through
// the wallet or the records itself.
//
// Each grant returns what it booked, for the presentation to show: 0 when it
// was refused. An amount that is NaN, infinite or negative is refused with a
// logged error; a count is cut toward zero and held at the 32-bit limit.
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "economy/ports/Wallet.h"
#include "player/records/Cards.h"

class IProgressData;

class RewardGrants {
public:
    virtual ~RewardGrants() = default;

    // Cash, liquor or ZoltCoins through the wallet, with what the analytics are
    // told; content None means the current content mode (ZoltCoins belong to
    // both). Returns the amount booked.
    virtual double GrantCurrency(UserDataCurrency currency, double amount,
                                 const CurrencyChangeOptions& options,
                                 UserDataContent content = UserDataContent::None) = 0;
    // Cards of the target into the content's card record (None: the current
    // content). Returns the cards booked.
    virtual int32_t GrantCards(const IProgressData& target, double count, const ItemAnalytics& analytics,
                               UserDataContent content = UserDataContent::None) = 0;
    // Shards of one shard type into the account's shards. Returns the shards booked.
    virtual int32_t GrantShards(const std::string& shardType, double count,
                                const ItemAnalytics& analytics) = 0;
};
