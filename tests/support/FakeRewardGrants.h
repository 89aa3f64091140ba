#pragma once
// The double of the RewardGrants port: records every grant as asked and
// grants it whole (returns the amount), or refuses all of them. Cards can be
// booked on through bookCards, so a test of the records reads them.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/records/IProgressData.h"
#include "player/ports/RewardGrants.h"

namespace Testing {

class FakeRewardGrants final : public RewardGrants {
public:
    struct CurrencyGrant {
        UserDataCurrency currency;
        double amount;
        CurrencyChangeOptions options;
        UserDataContent content;
    };
    struct ItemGrant {
        std::string id;  // the card type or the shard type
        double count;
        ItemAnalytics analytics;
        UserDataContent content;
    };

    double GrantCurrency(UserDataCurrency currency, double amount, const CurrencyChangeOptions& options,
                         UserDataContent content) override {
        currencyGrants.push_back({currency, amount, options, content});
        return refuse ? 0 : amount;
    }
    int32_t GrantCards(const IProgressData& target, double count, const ItemAnalytics& analytics,
                       UserDataContent content) override {
        cardGrants.push_back({target.GetLegacyCardType(), count, analytics, content});
        if (refuse || (bookCards && !bookCards(target, int32_t(count), analytics)))
            return 0;
        return int32_t(count);
    }
    int32_t GrantShards(const std::string& shardType, double count, const ItemAnalytics& analytics) override {
        shardGrants.push_back({shardType, count, analytics, UserDataContent::None});
        return refuse ? 0 : int32_t(count);
    }

    bool refuse = false;
    std::function<bool(const IProgressData&, int32_t, const ItemAnalytics&)> bookCards;
    std::vector<CurrencyGrant> currencyGrants;
    std::vector<ItemGrant> cardGrants;
    std::vector<ItemGrant> shardGrants;
};

}  // namespace Testing
