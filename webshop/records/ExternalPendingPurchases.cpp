/*
 * Turns a web-shop purchase into a record's property bag and back. The base constructor writes
 * plain values as they come and turns the rewards and the bonus into JSON text; the getters parse
 * that text again on each call, so the tolerance for damaged saves sits in the reading functions.
 * The base part first stores the feature None, and each record class then puts its own feature
 * over it. Extra arguments are stored by a separate SetExtraArgs call after construction.
 */
#include "webshop/records/ExternalPendingPurchases.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/Debug.h"
#include "engine/Json.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(Moorfield::Services::ExternalPayment::BasePendingPurchase,
                        Moorfield::GenericStore::GSObject,
                        "Moorfield.Services.ExternalPayment.BasePendingPurchase");
MOORFIELD_GSOBJECT_TYPE(Moorfield::Services::ExternalPayment::SeasonPassExternalPendingPurchase,
                        Moorfield::Services::ExternalPayment::BasePendingPurchase,
                        "Moorfield.Services.ExternalPayment.SeasonPassExternalPendingPurchase");
MOORFIELD_GSOBJECT_TYPE(Moorfield::Services::ExternalPayment::StoreHcExternalPendingPurchase,
                        Moorfield::Services::ExternalPayment::BasePendingPurchase,
                        "Moorfield.Services.ExternalPayment.StoreHcExternalPendingPurchase");
MOORFIELD_GSOBJECT_TYPE(Moorfield::Services::ExternalPayment::FtbExternalPendingPurchase,
                        Moorfield::Services::ExternalPayment::BasePendingPurchase,
                        "Moorfield.Services.ExternalPayment.FtbExternalPendingPurchase");
MOORFIELD_GSOBJECT_TYPE(Moorfield::Services::ExternalPayment::PromoExternalPendingPurchase,
                        Moorfield::Services::ExternalPayment::BasePendingPurchase,
                        "Moorfield.Services.ExternalPayment.PromoExternalPendingPurchase");

namespace Moorfield::Services::ExternalPayment {

namespace {

constexpr const char* kArea = "#Xsolla#";
// Checked before parsing: a bonus text of 4096 bytes is still parsed, one of 4097 is refused
// unread. It holds a single object, hence a far smaller bound than the one for the rewards list.
constexpr std::size_t kMaxBonusTextBytes = 4 * 1024;

// The two JSON forms differ only in the members' leading underscore.
constexpr const char* kRewardMembers[] = {"rewardType", "cardType",    "contentMode",
                                          "dataId",     "displayName", "count"};

// Copies just the members named in kRewardMembers, so anything else in the object is dropped and
// an absent member stays absent: {"_count": 5, "x": 1} becomes {"count": 5}. A member missing from
// that table would be lost from the saved rewards without a log.
Engine::Json Unprefixed(const Engine::Json& stored) {
    Engine::Json mapped = Engine::Json::object();
    for (const char* name : kRewardMembers)
        if (const auto it = stored.find(std::string("_") + name); it != stored.end())
            mapped[name] = *it;
    return mapped;
}

// The inverse of Unprefixed, needed because Reward::FromJson is handed the underscored names.
Engine::Json Prefixed(const Engine::Json& mapped) {
    Engine::Json stored = Engine::Json::object();
    for (const char* name : kRewardMembers)
        if (const auto it = mapped.find(name); it != mapped.end())
            stored[std::string("_") + name] = *it;
    return stored;
}

// A reward of a mapped object whose missing members read as zero or empty.
Reward ReadReward(const Engine::Json& object, bool underscored) {
    // The rewards list stores names without underscore and is converted first; the bonus text
    // already has the underscored names and is taken whole. A missing "_count" is not filled in
    // below but left to Reward::FromJson.
    Engine::Json stored = underscored ? object : Prefixed(object);
    // Missing, not null: a null text is an absent one and stays so.
    for (const char* name : {"_rewardType", "_cardType", "_contentMode"})
        if (!stored.contains(name))
            stored[name] = 0;
    for (const char* name : {"_dataId", "_displayName"})
        if (!stored.contains(name))
            stored[name] = "";
    return Reward::FromJson(stored);
}

// The comparison alone would refuse NaN and -5 but let positive infinity through, which is why
// isfinite is needed as well. A count of 0 passes.
bool Grantable(const Reward& reward) {
    return std::isfinite(reward.count()) && reward.count() >= 0;
}

}  // namespace

// The enum fields are plain casts of 0, whatever enumerator that value belongs to. BonusCurrency
// uses this reward as the default for a record without a stored bonus.
Reward ZeroReward() {
    return Reward(::RewardType(0), ::CardType(0), UserDataContent(0), std::string(), std::string(), 0);
}

// These names are saved under "gameMode" and compared again in GameMode(). Changing one makes
// records saved earlier with the old name read as None.
const char* ContentName(UserDataContent mode) {
    switch (mode) {
        case UserDataContent::Permanent:
            return "Permanent";
        case UserDataContent::TimeLimitedEvent:
            return "TimeLimitedEvent";
        case UserDataContent::Both:
            return "Both";
        case UserDataContent::None:
            break;
    }
    // Reached for None and for a value outside the enumerators, as the switch has no default.
    return "None";
}

std::string RewardsToText(const std::vector<Reward>& rewards) {
    Engine::Json list = Engine::Json::array();
    for (const Reward& reward : rewards)
        list.push_back(Unprefixed(reward.ToJson()));
    return Engine::WriteJson(list);
}

// Checks size, then syntax, then shape, before looking at single entries. Failures have two
// grades: a count that cannot be granted costs only its own entry, while an entry that is no
// object or fails to convert costs the whole list.
std::vector<Reward> RewardsFromText(const std::string& text) {
    std::vector<Reward> rewards;
    if (text.size() > kMaxRewardsTextBytes) {
        Core::Debug::LogErrorFormat("{0} The pending purchase's rewards are over {1} bytes", kArea,
                                    kMaxRewardsTextBytes);
        return rewards;
    }
    std::string problem;
    const std::optional<Engine::Json> list = Engine::TryParseJson(text, &problem);
    // The null test has to come first, since the later tests dereference the parsed value. A list
    // of 100 entries passes, one of 101 is refused whole rather than cut off.
    if (!list || !list->is_array() || list->size() > kMaxRewards) {
        Core::Debug::LogErrorFormat(
            "{0} The pending purchase's rewards are no list of at most {1} rewards {2}", kArea, kMaxRewards,
            problem);
        return rewards;
    }
    try {
        for (const Engine::Json& entry : *list) {
            if (!entry.is_object())
                throw Engine::JsonException("a reward is no object");
            const Reward reward = ReadReward(entry, false);
            if (!Grantable(reward)) {
                Core::Debug::LogErrorFormat(
                    "{0} The pending purchase's reward {1} has a count that cannot be granted", kArea,
                    reward.ToString());
                continue;
            }
            rewards.push_back(reward);
        }
    } catch (const std::exception& e) {
        Core::Debug::LogErrorFormat("{0} The pending purchase's rewards do not read: {1}", kArea, e.what());
        // Throws away entries already read, so a list that breaks midway is not granted in part.
        // With three entries, a second one whose count reads as -1 leaves two rewards; a second
        // one that is the bare number 7 leaves none.
        rewards.clear();
    }
    return rewards;
}

// Writes the underscored form of ToJson unchanged, so BonusRewardFromText must read it with
// underscored set to true.
std::string BonusRewardToText(const Reward& reward) {
    return Engine::WriteJson(reward.ToJson());
}

Reward BonusRewardFromText(const std::string& text) {
    std::string problem;
    // An oversized text becomes nullopt without being parsed and ends in the same fallback as a
    // broken one; the problem text is then still empty.
    const std::optional<Engine::Json> object =
        text.size() > kMaxBonusTextBytes ? std::nullopt : Engine::TryParseJson(text, &problem);
    try {
        if (object && object->is_object()) {
            const Reward reward = ReadReward(*object, true);
            if (Grantable(reward))
                return reward;
            // No return here: control runs on to the shared log line and the empty reward below.
            problem = "its count cannot be granted";
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    Core::Debug::LogErrorFormat(
        "{0} The pending purchase's bonus reward does not read; it grants nothing. {1}", kArea, problem);
    // The type is named as RewardType::None instead of being left to the cast 0 of ZeroReward; the
    // remaining fields are the zero ones.
    Reward none = ZeroReward();
    return Reward(::RewardType::None, none.cardType(), none.contentMode(), none.dataId(), none.displayName(),
                  0);
}

BasePendingPurchase::BasePendingPurchase() = default;

// Fills the keys shared by all record classes. The payment token is not among them and is set
// later through SetPaymentToken.
BasePendingPurchase::BasePendingPurchase(const std::string& originalProductID, const std::string& originalSku,
                                         const std::string& externalProductID, const std::string& promoName,
                                         const std::string& itemType, UserDataContent gameMode,
                                         const std::string& gameLocation, const Reward& bonusCurrency,
                                         const std::vector<Reward>& rewards) {
    SetProperty(originalProductID, ORIGINAL_PRODUCT_ID_KEY);
    SetProperty(externalProductID, PRODUCT_ID_KEY);
    SetProperty(originalSku, ORIGINAL_SKU_KEY);
    // The time is that of the record's construction, in UTC, not that of the payment.
    SetProperty(Engine::DateTime::UtcNow(), PURCHASE_DATE_TIME_KEY);
    SetFeature(ExternalPaymentAvailableFeature::None);
    // Throwing inside the constructor means that no object comes into being, so the properties
    // already set above go with it and no caller sees a half-filled record.
    if (gameMode == UserDataContent::None)
        throw ExternalPendingPurchaseArgumentException(
            "StoreHcExternalPendingPurchase: game mode can't be none.", "gameMode");
    SetProperty(std::string(ContentName(gameMode)), GAME_MODE_KEY);
    SetProperty(gameLocation, GAME_LOCATION_KEY);
    SetProperty(BonusRewardToText(bonusCurrency), BONUS_REWARD_KEY);
    SetProperty(RewardsToText(rewards), REWARDS_KEY);
    SetProperty(promoName, PROMO_NAME_KEY);
    SetProperty(itemType, ITEM_TYPE_KEY);
}

// A value of another type is logged and overwritten with the fallback, so the next read finds text
// and does not log again. A getter can therefore change the record, which is why the getters are
// not const.
std::string BasePendingPurchase::Text(const char* key, const std::string& fallback) {
    try {
        return GetProperty<std::string>(fallback, key);
    } catch (const std::exception& e) {
        Core::Debug::LogErrorFormat(
            "{0} The pending purchase's \"{1}\" is no text ({2}); it reads as \"{3}\".", kArea, key, e.what(),
            fallback);
        SetProperty(fallback, key);
        return fallback;
    }
}

int32_t BasePendingPurchase::Integer(const char* key, int32_t fallback) {
    return PlayerSavedValues::ReadInt(*this, key, fallback, kArea);
}

// MinValue is passed as the fallback, so callers must take it as "date not known" and not as a
// real purchase time.
Engine::DateTime BasePendingPurchase::PurchaseDateTime() {
    return PlayerSavedValues::ReadDate(*this, PURCHASE_DATE_TIME_KEY, Engine::DateTime::MinValue(), kArea);
}

ExternalPaymentAvailableFeature BasePendingPurchase::Feature() {
    const std::string name = Text(FEATURE_KEY, "None");
    // A name that does not parse gives None, but the stored text stays as it is.
    return ParseExternalPaymentAvailableFeature(name).value_or(ExternalPaymentAvailableFeature::None);
}

// Searches by ContentName, so writing and reading share one set of names. The match is exact:
// "permanent" in lower case gives None.
UserDataContent BasePendingPurchase::GameMode() {
    const std::string name = Text(GAME_MODE_KEY, "None");
    for (const UserDataContent mode :
         {UserDataContent::Permanent, UserDataContent::TimeLimitedEvent, UserDataContent::Both})
        if (name == ContentName(mode))
            return mode;
    return UserDataContent::None;
}

// Parses and logs anew on each call, so keep the result rather than calling this in a loop. The
// vector is separate from the record; changing it stores nothing.
std::vector<Reward> BasePendingPurchase::Rewards() {
    return RewardsFromText(Text(REWARDS_KEY, "[]"));
}

Reward BasePendingPurchase::BonusCurrency() {
    // The fallback text is built on each call, even when a bonus is stored. A missing bonus so
    // passes through the same parser as a written one.
    return BonusRewardFromText(Text(BONUS_REWARD_KEY, BonusRewardToText(ZeroReward())));
}

// SetFeature stands in the constructor body because the base part runs first and stores None. The
// default constructor writes the feature alone; the other keys read as their defaults until they
// are filled.
#define MOORFIELD_EXTERNAL_PENDING_PURCHASE_CONSTRUCTORS(Class, feature)                                 \
    Class::Class() {                                                                                     \
        SetFeature(feature);                                                                             \
    }                                                                                                    \
    Class::Class(const std::string& originalProductID, const std::string& originalSku,                   \
                 const std::string& externalProductID, const std::string& promoName,                     \
                 const std::string& itemType, UserDataContent gameMode, const std::string& gameLocation, \
                 const Reward& bonusCurrency, const std::vector<Reward>& rewards)                        \
        : BasePendingPurchase(originalProductID, originalSku, externalProductID, promoName, itemType,    \
                              gameMode, gameLocation, bonusCurrency, rewards) {                          \
        SetFeature(feature);                                                                             \
    }

// Each record class has three parts that belong together: its class in the header, its type
// registration above and its line here.
MOORFIELD_EXTERNAL_PENDING_PURCHASE_CONSTRUCTORS(SeasonPassExternalPendingPurchase,
                                                 ExternalPaymentAvailableFeature::SeasonPass)
MOORFIELD_EXTERNAL_PENDING_PURCHASE_CONSTRUCTORS(StoreHcExternalPendingPurchase,
                                                 ExternalPaymentAvailableFeature::StoreHardCurrency)
MOORFIELD_EXTERNAL_PENDING_PURCHASE_CONSTRUCTORS(FtbExternalPendingPurchase,
                                                 ExternalPaymentAvailableFeature::FirstTimeBuyer)
MOORFIELD_EXTERNAL_PENDING_PURCHASE_CONSTRUCTORS(PromoExternalPendingPurchase,
                                                 ExternalPaymentAvailableFeature::Promo)

#undef MOORFIELD_EXTERNAL_PENDING_PURCHASE_CONSTRUCTORS

void FtbExternalPendingPurchase::SetExtraArgs(const IPendingExtraArgs* args) {
    // dynamic_cast gives null for a null pointer as well as for another feature's arguments, and
    // in both cases the record stays unchanged.
    if (const auto* ftb = dynamic_cast<const FtbExternalPendingPurchaseExtraArgs*>(args))
        SetProperty(ftb->CardName, CARD_NAME_KEY);
}

// Without matching arguments neither key is written, and PromoUniqueID() and MainItemCount() then
// read as 0.
void PromoExternalPendingPurchase::SetExtraArgs(const IPendingExtraArgs* args) {
    if (const auto* promo = dynamic_cast<const PromoExternalPendingPurchaseExtraArgs*>(args)) {
        SetProperty(promo->PromoUniqueId, PROMO_UNIQUE_ID_KEY);
        SetProperty(promo->MainItemCount, MAIN_ITEM_COUNT_KEY);
    }
}

}  // namespace Moorfield::Services::ExternalPayment
