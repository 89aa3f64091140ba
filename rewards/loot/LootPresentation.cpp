/*
 * Decides how a loot sequence is shown: as a badge, as a sprite burst, or not at all.
 * PresentLootSequence tries PresentBadge first and turns to the burst only when that declines. A
 * sequence that gets neither goes to Arrived, which clears its offsets and removes it from the
 * service's data, so it doesn't stay pending. The sequence's service supplies both the badge HUD
 * and the explosion, and either may be null.
 */
#include "rewards/loot/LootPresentation.h"

#include "data/records/CrateItemDataBase.h"
#include "rewards/loot/GameLootService.h"
#include "rewards/loot/LootBurst.h"
#include "rewards/loot/LootTypes.h"
#include "rewards/presenters/BreakpointRewards.h"

namespace {

// Null means there is nothing to burst: no item, or one that is neither liquor nor zoltcoins. Cash
// is tested first because it needs no item.
std::shared_ptr<LootType> CurrencyType(const LootTypeCatalog& catalog, const LootSequence& sequence) {
    if (sequence.rewardIsCash())
        return catalog.cash();
    const CrateItemDataBase* item = sequence.rewardItem().get();
    if (item == nullptr)
        return nullptr;
    switch (item->GetCrateContentType()) {
        case CrateContentType::Liquors:
            return catalog.liquor();
        case CrateContentType::ZoltCoins:
            return catalog.zoltcoins();
        default:
            return nullptr;
    }
}

void Arrived(const std::shared_ptr<LootSequence>& sequence) {
    sequence->ClearAnyOffsets();
    if (GameLootService* service = sequence->service())
        service->RemoveBreakpointSequenceData(sequence);
}

// A badge for cards, shards, liquor and premium currency when the badges are
// installed; false for cash (which bursts) and without them.
bool PresentBadge(const std::shared_ptr<LootSequence>& loot, const Engine::Vector3& at,
                  Engine::Node* parent) {
    GameLootService* service = loot->service();
    const std::shared_ptr<const BreakpointRewardHud> hud = service != nullptr ? service->presenters : nullptr;
    const CrateItemDataBase* item = loot->rewardItem().get();
    if (hud == nullptr || item == nullptr || loot->rewardIsCash())
        return false;
    if (parent == nullptr)
        parent = hud->effectsContainer ? hud->effectsContainer() : nullptr;
    BreakpointRewardBase* badge = nullptr;
    switch (item->GetCrateContentType()) {
        case CrateContentType::Card:
            badge = BreakpointRewardBase::Make<BreakpointCardReward>(parent, at);
            break;
        case CrateContentType::Shard:
            badge = BreakpointRewardBase::Make<BreakpointShardReward>(parent, at);
            break;
        case CrateContentType::Liquors:
        case CrateContentType::ZoltCoins:
            badge = BreakpointRewardBase::Make<BreakpointCurrencyReward>(parent, at);
            break;
        default:
            return false;
    }
    if (badge == nullptr)
        return false;
    badge->Setup(loot, hud);
    return true;
}

}  // namespace

bool PresentLootSequence(const std::shared_ptr<BreakpointSequenceData>& sequence, const Engine::Vector3& at,
                         Engine::Node* parent) {
    // The cast gives null for a null pointer as well as for another kind of sequence, so both
    // return false.
    const auto loot = std::dynamic_pointer_cast<LootSequence>(sequence);
    if (loot == nullptr)
        return false;
    if (PresentBadge(loot, at, parent))
        return true;
    const bool currency =
        loot->rewardIsCash() || (loot->rewardItem() != nullptr &&
                                 (loot->rewardItem()->GetCrateContentType() == CrateContentType::Liquors ||
                                  loot->rewardItem()->GetCrateContentType() == CrateContentType::ZoltCoins));
    GameLootService* service = loot->service();
    GameLootExplosion* explosion = service != nullptr ? service->explosion : nullptr;
    std::shared_ptr<LootType> type = currency && explosion != nullptr && explosion->catalog != nullptr
                                         ? CurrencyType(*explosion->catalog, *loot)
                                         : nullptr;
    // Cards and shards without a badge get here with a null type. A negative group id leaves no
    // offset for landing sprites to lift, so the burst is skipped then too. The result is true
    // because the sequence has been dealt with.
    if (explosion == nullptr || type == nullptr || loot->currencyOffsetGroupId() < 0) {
        Arrived(loot);
        return true;
    }
    const std::shared_ptr<LootBurst> burst = explosion->Explode(
        std::move(type), loot->rewardAmount(), {at, "Products"}, {true, loot->currencyOffsetGroupId()},
        nullptr, loot->GetExplosionCompleteListener(), loot->GetAllLootCollectedAction());
    // A null burst and an empty one have already run their callbacks, so there is nothing left to
    // recycle. The weak pointer keeps the tracked action from holding the burst alive and does
    // nothing once it is gone.
    if (burst != nullptr && !burst->finished())
        loot->TrackExplosion([weak = std::weak_ptr<LootBurst>(burst)] {
            if (const std::shared_ptr<LootBurst> held = weak.lock())
                held->RecycleItemsNow();
        });
    return true;
}
