#pragma once
// The pending record of a web-shop purchase: stored before the pay page opens
// and kept until the bought product is consumed, so that a purchase can be
// finished later without the screen that started it. One record class per
// feature that sells through the web shop; each keeps everything in its
// property bag under the keys below (saved with the main game's progress,
// "externalPendingPurchaseRepository"):
//
//   "originalProductId" "originalSKU" "productId" (the web-shop SKU, the lookup
//   key) "purchaseDateTime" "feature" and "gameMode" (value names) "gameLocation"
//   "rewards" (JSON array, keys "rewardType" ... "count") "bonusReward" (JSON
//   object, keys "_rewardType" ... "_count") "promoName" "itemType"; the
//   first-time-buyer record "cardName", the promo record "promoUniqueID" and
//   "mainItemCount".
//
// A missing key reads as its default (and stores it). The reward texts come
// back from the save, so they are read bounded (kMaxRewardsTextBytes, at most
// kMaxRewards rewards); a text that does not read gives no rewards (logged),
// a reward whose count is not a finite number of at least 0 is left out
// (logged).
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"
#include "rewards/records/Reward.h"
#include "save/records/GSObject.h"
#include "store/records/ExternalPaymentAvailableFeature.h"
#include "store/records/ExternalPaymentExtraArgs.h"

namespace Moorfield::Services::ExternalPayment {

using Features::Crates::Reward;

inline constexpr std::size_t kMaxRewards = 100;
inline constexpr std::size_t kMaxRewardsTextBytes = 64 * 1024;

// The record's "rewards" text and back.
std::string RewardsToText(const std::vector<Reward>& rewards);
std::vector<Reward> RewardsFromText(const std::string& text);
// The record's "bonusReward" text and back; a text that does not read gives
// the all-zero reward.
std::string BonusRewardToText(const Reward& reward);
Reward BonusRewardFromText(const std::string& text);
// The reward whose fields are all zero or empty: a record's missing bonus.
Reward ZeroReward();

const char* ContentName(UserDataContent mode);

class IExternalPendingPurchase {
public:
    virtual ~IExternalPendingPurchase() = default;

    virtual std::string OriginalProductID() = 0;
    virtual std::string OriginalSKU() = 0;
    virtual std::string ProductID() = 0;
    virtual Engine::DateTime PurchaseDateTime() = 0;
    virtual ExternalPaymentAvailableFeature Feature() = 0;
    virtual UserDataContent GameMode() = 0;
    virtual std::string GameLocation() = 0;
    virtual std::vector<Reward> Rewards() = 0;
    virtual Reward BonusCurrency() = 0;
    virtual std::string PromoName() = 0;
    virtual std::string ItemType() = 0;
    virtual void SetExtraArgs(const IPendingExtraArgs* args) = 0;
};

class BasePendingPurchase : public GenericStore::GSObject, public IExternalPendingPurchase {
    MOORFIELD_GSOBJECT(BasePendingPurchase)
public:
    static constexpr const char* ORIGINAL_PRODUCT_ID_KEY = "originalProductId";
    static constexpr const char* ORIGINAL_SKU_KEY = "originalSKU";
    static constexpr const char* PRODUCT_ID_KEY = "productId";
    static constexpr const char* PURCHASE_DATE_TIME_KEY = "purchaseDateTime";
    static constexpr const char* FEATURE_KEY = "feature";
    static constexpr const char* GAME_MODE_KEY = "gameMode";
    static constexpr const char* GAME_LOCATION_KEY = "gameLocation";
    static constexpr const char* REWARDS_KEY = "rewards";
    static constexpr const char* BONUS_REWARD_KEY = "bonusReward";
    static constexpr const char* PROMO_NAME_KEY = "promoName";
    static constexpr const char* ITEM_TYPE_KEY = "itemType";
    // The payment token the purchase opened its pay page with: the shop's
    // paid order names it, so a reported product finds its own record.
    static constexpr const char* PAYMENT_TOKEN_KEY = "paymentToken";

    std::string OriginalProductID() override { return Text(ORIGINAL_PRODUCT_ID_KEY); }
    std::string OriginalSKU() override { return Text(ORIGINAL_SKU_KEY); }
    std::string ProductID() override { return Text(PRODUCT_ID_KEY); }
    Engine::DateTime PurchaseDateTime() override;
    ExternalPaymentAvailableFeature Feature() override;
    UserDataContent GameMode() override;
    std::string GameLocation() override { return Text(GAME_LOCATION_KEY); }
    std::vector<Reward> Rewards() override;
    Reward BonusCurrency() override;
    std::string PromoName() override { return Text(PROMO_NAME_KEY); }
    std::string ItemType() override { return Text(ITEM_TYPE_KEY); }
    void SetExtraArgs(const IPendingExtraArgs*) override {}
    std::string PaymentToken() { return Text(PAYMENT_TOKEN_KEY); }
    void SetPaymentToken(const std::string& token) { SetProperty(token, PAYMENT_TOKEN_KEY); }

protected:
    BasePendingPurchase();
    // The full constructor's base part; std::invalid_argument for the game mode None.
    BasePendingPurchase(const std::string& originalProductID, const std::string& originalSku,
                        const std::string& externalProductID, const std::string& promoName,
                        const std::string& itemType, UserDataContent gameMode,
                        const std::string& gameLocation, const Reward& bonusCurrency,
                        const std::vector<Reward>& rewards);
    void SetFeature(ExternalPaymentAvailableFeature feature) {
        SetProperty(std::string(ToString(feature)), FEATURE_KEY);
    }
    std::string Text(const char* key, const std::string& fallback = {});
    int32_t Integer(const char* key, int32_t fallback);
};

// The full constructor's argument failure.
class ExternalPendingPurchaseArgumentException : public std::invalid_argument {
public:
    ExternalPendingPurchaseArgumentException(const std::string& message, std::string parameter)
        : std::invalid_argument(message), paramName(std::move(parameter)) {}
    std::string paramName;
};

#define MOORFIELD_EXTERNAL_PENDING_PURCHASE(Class)                                                         \
    MOORFIELD_GSOBJECT(Class)                                                                              \
public:                                                                                                    \
    Class();                                                                                               \
    Class(const std::string& originalProductID, const std::string& originalSku,                            \
          const std::string& externalProductID, const std::string& promoName, const std::string& itemType, \
          UserDataContent gameMode, const std::string& gameLocation, const Reward& bonusCurrency,          \
          const std::vector<Reward>& rewards);

class SeasonPassExternalPendingPurchase final : public BasePendingPurchase {
    MOORFIELD_EXTERNAL_PENDING_PURCHASE(SeasonPassExternalPendingPurchase)
};

class StoreHcExternalPendingPurchase final : public BasePendingPurchase {
    MOORFIELD_EXTERNAL_PENDING_PURCHASE(StoreHcExternalPendingPurchase)
};

class FtbExternalPendingPurchase final : public BasePendingPurchase {
    MOORFIELD_EXTERNAL_PENDING_PURCHASE(FtbExternalPendingPurchase)
public:
    static constexpr const char* CARD_NAME_KEY = "cardName";
    std::string CardName() { return Text(CARD_NAME_KEY); }
    void SetExtraArgs(const IPendingExtraArgs* args) override;
};

class PromoExternalPendingPurchase final : public BasePendingPurchase {
    MOORFIELD_EXTERNAL_PENDING_PURCHASE(PromoExternalPendingPurchase)
public:
    static constexpr const char* PROMO_UNIQUE_ID_KEY = "promoUniqueID";
    static constexpr const char* MAIN_ITEM_COUNT_KEY = "mainItemCount";
    int32_t PromoUniqueID() { return Integer(PROMO_UNIQUE_ID_KEY, 0); }
    int32_t MainItemCount() { return Integer(MAIN_ITEM_COUNT_KEY, 0); }
    void SetExtraArgs(const IPendingExtraArgs* args) override;
};

#undef MOORFIELD_EXTERNAL_PENDING_PURCHASE

}  // namespace Moorfield::Services::ExternalPayment
