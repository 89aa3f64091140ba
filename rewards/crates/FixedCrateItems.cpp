/*
 * Hands drawn quantities of currency, cards and shards to the player and holds the special rules
 * for cash. Each RewardPlayer first passes its quantity through a CrateItemAmounts guard, returns
 * without a grant when nothing positive remains, and otherwise goes through Grants() to the
 * wallet, the cards or the account's shards. Drawing and giving are separate steps:
 * GetRewardItemQuantity only computes a number, which the caller passes to RewardPlayer. The
 * services behind CrateItemServices therefore have to be in place before a reward is given.
 */
#include "rewards/crates/FixedCrateItems.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "economy/ports/OwnedItems.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/crates/CrateItemAmounts.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/records/CrateData.h"

namespace {

// The grants over the wallet and cards the crate items were handed, and the
// current account's shards.
GameRewardGrants Grants() {
    // Built anew for each reward, so a later change of the services is picked up. The account is
    // passed as a function, not a pointer, so it is looked up when the grant asks for it.
    const CrateItemServices& services = CrateItemServices::services();
    return GameRewardGrants(
        {.wallet = services.wallet, .cards = services.cards, .user = [] { return UserData::current(); }});
}

}  // namespace

template <class Kind, UserDataCurrency kCurrency>
void CurrencyCrateItem<Kind, kCurrency>::RewardPlayer(double quantity, const std::string& source,
                                                      const std::string& subSource,
                                                      const std::string& itemType,
                                                      const std::string& itemName, int32_t itemAmount,
                                                      UserDataContent contentMode) {
    // The quantity stays fractional here, unlike cards and shards, which are cut to whole counts.
    // The label is reached through this because the base class depends on a template parameter.
    const double amount = CrateItemAmounts::SafeAmount(quantity, this->label + " given");
    if (amount <= 0)
        return;
    Grants().GrantCurrency(kCurrency, amount,
                           {.sendTelvarEvent = true,
                            .source = source,
                            .subSource = subSource,
                            .itemType = itemType,
                            .itemSubType = "",
                            .itemName = itemName,
                            .itemDisplayName = "",
                            .numPurchases = 0,
                            .itemCountPerPurchase = itemAmount},
                           contentMode);
}

// Instantiates the shared quantity rules for each base in use; the last two serve the card and the
// shard items.
template class QuantityCrateItem<LiquorsCrateItemData>;
template class QuantityCrateItem<ZoltCoinsCrateItemData>;
template class QuantityCrateItem<CashCrateItemData>;
template class QuantityCrateItem<CardCrateItemData>;
template class QuantityCrateItem<CrateItemDataBase>;
// RewardPlayer's body exists only in this source file, so other files can link to it only through
// these lines. They must stay below its definition, and a further currency item needs its own line
// here.
template class CurrencyCrateItem<LiquorsCrateItemData, UserDataCurrency::Liquor>;
template class CurrencyCrateItem<ZoltCoinsCrateItemData, UserDataCurrency::ZoltCoins>;
template class CurrencyCrateItem<CashCrateItemData, UserDataCurrency::Cash>;

// Bounds are checked before drawing because the guard turns a bad bound into 0 and the minimum of
// 1 would then pay out for broken data. With the override set and bounds of -5 and 100, the check
// fails on -5 and the result is 0, which RewardPlayer ignores. Only the bounds in use are checked,
// so a bad equation does not matter while the override is on.
double GameCashCrateItem::GetRewardItemQuantity() {
    const auto valid = [](double value) { return std::isfinite(value) && value >= 0; };
    if (_overrideEquation ? !(valid(_cashRewardMin) && valid(_cashRewardMax)) : !HasValidBounds()) {
        Moorfield::Core::Debug::LogError(label +
                                         ": a cash bound is not a finite amount of at least 0; no cash");
        return 0;
    }
    double quantity = _overrideEquation ? CrateItemAmounts::DrawBetween(_cashRewardMin, _cashRewardMax,
                                                                        label + " cash bounds")
                                        : Draw();
    // With valid bounds the player gets at least 1: a draw of 0.4 becomes 1, and so does a draw of
    // 0.
    if (quantity < 1)
        quantity = 1;
    return quantity;
}

// Leaves the override off, so the equations decide. A null equation counts as a bound of 0, which
// is valid; with both null the item still pays the minimum of 1.
std::shared_ptr<CrateItemDataBase> GameCashCrateItem::MakeCrateCashItem(
    std::shared_ptr<EconomyEquation> minimum, std::shared_ptr<EconomyEquation> maximum) {
    auto cash = std::make_shared<GameCashCrateItem>();
    cash->label = "crate cash";
    cash->SetRewardQuantityEquations(std::move(minimum), std::move(maximum));
    return cash;
}

void GameCashCrateItem::InstallAsCrateCash() {
    CrateData::SetCashItemFactory(&GameCashCrateItem::MakeCrateCashItem);
}

// Ownership decides, not the content mode, which is ignored. Without a target or the owned items
// the answer is no, and a business falls to the default case, so its cards are refused even when
// the player owns it.
bool GameCardCrateItem::CanReward(UserDataContent) const {
    if (_target == nullptr)
        return false;
    const OwnedItems* owned = CrateItemServices::services().Owned();
    if (owned == nullptr)
        return false;
    switch (_target->GetAssociatedUpgradeableType()) {
        case UpgradeableType::Character:
        case UpgradeableType::Repeater:
        case UpgradeableType::Costume:
            return owned->IsUnlocked(_target->GetAssociatedUpgradeableType(), *_target);
        default:
            return false;
    }
}

std::string GameCardCrateItem::GetRewardId() const {
    return _target ? "Card_" + _target->GetDataName() : std::string();
}

void GameCardCrateItem::RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                                     const std::string& itemType, const std::string& itemName,
                                     int32_t itemAmount, UserDataContent contentMode) {
    // Cuts to whole cards: 2.9 gives 2, while 0.7 gives 0 and ends here without a grant.
    const int32_t count = CrateItemAmounts::WholeCount(quantity, label + " cards given");
    if (_target == nullptr || count <= 0)
        return;
    const std::string displayName = _target->GetDisplayName();
    // The analytics values are matched by position, so their order matters. For "Event Reward"
    // subSource and itemType follow the source, and the display name replaces itemName. For other
    // sources the display name comes right after the source, subSource moves one place back and
    // itemType is dropped.
    if (source == "Event Reward")
        Grants().GrantCards(*_target, count, {true, source, subSource, itemType, displayName, itemAmount},
                            contentMode);
    else
        Grants().GrantCards(*_target, count, {true, source, displayName, subSource, itemName, itemAmount},
                            contentMode);
}

// Checks only the shard kind and the count; whether the shards can still be given is CanReward's
// question, to be asked beforehand. The content mode is not used, and the item type is reported as
// empty whatever the caller passes.
void GameShardCrateItem::RewardPlayer(double quantity, const std::string& source,
                                      const std::string& subSource, const std::string& itemType,
                                      const std::string& itemName, int32_t itemAmount, UserDataContent) {
    (void)itemType;
    const int32_t count = CrateItemAmounts::WholeCount(quantity, label + " shards given");
    if (_shard == nullptr || count <= 0)
        return;
    Grants().GrantShards(_shard->shardType(), count,
                         {.send = true,
                          .source = source,
                          .subSource = subSource,
                          .itemType = "",
                          .itemName = itemName,
                          .itemAmount = itemAmount});
}
