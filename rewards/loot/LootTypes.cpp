/*
 * Turns loot payloads into sprites for the HUD and turns each landed sprite back into a grant or a
 * lifted display offset. MakeLootTypeCatalog builds one type per named configuration entry, and
 * the catalogue points them all at one shared context. GetSprites splits a payload into sprites
 * that hold a share and a pointer to their type; on landing, the share goes to Give or
 * RemoveOffset, which ask the context for the services at that moment. Types must be owned by a
 * shared_ptr, because GetSprites calls shared_from_this.
 */
#include "rewards/loot/LootTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Debug.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "player/ports/CurrencyOffsets.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/records/LootConfigurationSettings.h"

namespace {

using Moorfield::Core::Debug;

std::string Shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The card count of a payload, clamped to the 32-bit range; 0 for a count
// that is not a finite positive number.
int32_t CardCount(double amount) {
    if (!std::isfinite(amount) || amount <= 0) {
        Debug::LogError("[Loot] a card burst of " + Shown(amount) + " cards gives none");
        return 0;
    }
    constexpr double kMost = double(std::numeric_limits<int32_t>::max());
    if (amount > kMost) {
        Debug::LogError("[Loot] a card burst of " + Shown(amount) + " cards is clamped");
        return std::numeric_limits<int32_t>::max();
    }
    // Drops the fraction: 2.9 cards become 2, and 0.5 becomes 0 without a log, which Give treats
    // as nothing to grant.
    return int32_t(amount);
}

}  // namespace

bool UsableLootAmount(const LootPayload& payload, double& amount) {
    const double* number = std::get_if<double>(&payload);
    // A card payload holds no double, so it is refused here too. Zero passes. On refusal amount is
    // left untouched, so callers must test the result before using it.
    if (number == nullptr || !std::isfinite(*number) || *number < 0)
        return false;
    amount = *number;
    return true;
}

// --- LootType ---------------------------------------------------------------

bool LootType::CanCombine(const LootPayload& payload, const LootPayload& other) const {
    return std::holds_alternative<double>(payload) && std::holds_alternative<double>(other);
}

LootPayload LootType::Combine(const LootPayload& payload, const LootPayload& other) const {
    if (!CanCombine(payload, other))
        return payload;
    return std::get<double>(payload) + std::get<double>(other);
}

std::string LootType::GetListingDescription(const LootPayload& payload) const {
    double amount = 0;
    if (const LootCardData* cards = std::get_if<LootCardData>(&payload))
        amount = cards->amount;
    else
        amount = std::get<double>(payload);
    if (!std::isfinite(amount))
        return "0";
    char text[64];
    // Rounding first settles the halves: 2.5 becomes 3, where %.0f alone would commonly print 2.
    std::snprintf(text, sizeof text, "%.0f", std::round(amount));
    return text;
}

ILootTarget* LootType::GetLootTarget() const {
    // Null covers three cases: no context yet, no look-up installed, or no target mapped for this
    // type. Callers must handle it.
    ILootTarget* target = context != nullptr && context->targets ? context->targets(*this) : nullptr;
    if (target == nullptr)
        Debug::LogError("[Loot] no HUD target for the loot type " + name);
    return target;
}

// --- CardLootType -----------------------------------------------------------

void CardLootType::Give(const LootPayload& payload, UserDataContent contentMode) {
    const LootCardData* cards = std::get_if<LootCardData>(&payload);
    if (cards == nullptr || cards->dataAsset == nullptr) {
        Debug::LogError("[Loot] a card sprite without cards landed");
        return;
    }
    const int32_t count = CardCount(cards->amount);
    if (count <= 0)
        return;
    const LootPorts ports = Ports();
    GameRewardGrants::Over(ports.wallet, ports.cards)
        .GrantCards(*cards->dataAsset, count, {false, "", "", "", "", 0}, contentMode);
}

void CardLootType::RemoveOffset(const LootPayload&, int32_t) {
    Debug::LogError("[Loot] card bursts do not run in offset mode");
}

std::vector<LootSprite> CardLootType::GetSprites(const LootPayload& payload, double) {
    // The payload travels whole and unchecked; a missing asset or bad count is caught by Give when
    // the sprite lands.
    return {LootSprite{displaySprite, shared_from_this(), payload}};
}

// --- SpriteRankLootType -----------------------------------------------------

std::vector<LootSprite> SpriteRankLootType::GetSprites(const LootPayload& payload, double maxCount) {
    double amount = 0;
    if (!UsableLootAmount(payload, amount)) {
        Debug::LogError("[Loot] " + name +
                        ": an amount that is not a finite, non-negative number shows no sprite");
        return {};
    }
    std::vector<LootSprite> sprites;
    if (amount == 0)
        return sprites;
    // Filtered and sorted on the first division that needs them, then kept: later changes to
    // lootSpriteRanks have no effect. If every rank is refused the list stays empty, so the next
    // call filters and logs again.
    if (_sortedSpriteRanks.empty()) {
        for (const LootTypeSpriteRank& rank : lootSpriteRanks) {
            if (std::isfinite(rank.amount) && rank.amount > 0)
                _sortedSpriteRanks.push_back(rank);
            else
                Debug::LogError("[Loot] " + name + ": a sprite rank of amount " + Shown(rank.amount) +
                                " is left out");
        }
        // The greedy division below relies on largest first. Among equal amounts the earlier rank
        // takes all the sprites, since what it leaves is too small for one more.
        std::stable_sort(
            _sortedSpriteRanks.begin(), _sortedSpriteRanks.end(),
            [](const LootTypeSpriteRank& a, const LootTypeSpriteRank& b) { return a.amount > b.amount; });
    }
    const std::shared_ptr<LootType> self = shared_from_this();
    if (_sortedSpriteRanks.empty()) {
        sprites.push_back({displaySprite, self, amount});
        return sprites;
    }
    // Written as a negation so that NaN is caught too. A limit of 0 still lets the leftover step
    // below make one sprite.
    if (!(maxCount >= 0))
        maxCount = 0;
    maxCount = std::min(std::floor(maxCount), kMostSprites);

    std::vector<RankDivvyInfo> records;
    double remaining = amount;
    double total = 0;
    // With ranks 100 and 20, an amount of 250 gives 2 sprites of 100 (200), then 2 of 20 (40), and
    // leaves 10.
    for (const LootTypeSpriteRank& rank : _sortedSpriteRanks) {
        double count = std::floor(remaining / rank.amount);
        double forRank = count * rank.amount;
        // Rounding at the top of the range can make the product overshoot.
        if (forRank > remaining)
            forRank = remaining;
        remaining = std::max(0.0, remaining - forRank);
        records.push_back({rank, count, forRank});
        total += count;
    }
    // The 10 joins the last record, which now holds 50 for 2 sprites. An amount below every rank,
    // such as 3, arrives here whole with all counts 0.
    if (remaining > 0)
        records.back().amountForRank += remaining;
    // One factor for all counts, rounded down, keeps their sum within the limit. The amounts per
    // rank stay as they are, so nothing is lost: a limit of 2 turns the 2 and 2 above into one
    // sprite of 200 and one of 50.
    if (maxCount < total)
        for (RankDivvyInfo& record : records)
            record.count = std::floor(maxCount / total * record.count);

    for (const RankDivvyInfo& record : records) {
        const double count = record.count;
        const double share = count > 0 ? std::floor(record.amountForRank / count) : 0;
        for (double i = 0; i < count; ++i)
            sprites.push_back({record.rank.sprite, self, share});
        // What the whole shares leave over: 2.5 on a rank of 1 makes two shares of 1 and leaves
        // 0.5 for the last sprite. A rank scaled down to no sprites leaves its entire amount, so
        // with a limit of 1 the 250 above starts as a new sprite of 200, which then takes the 50.
        const double left = record.amountForRank - count * share;
        if (left > 0) {
            if (sprites.empty())
                sprites.push_back({record.rank.sprite, self, left});
            else
                std::get<double>(sprites.back().amountOrData) += left;
        }
    }
    // The shares are whole numbers and their sum is the amount; where a double
    // cannot hold that exactly, the last sprite takes the difference.
    double others = 0;
    for (size_t i = 0; i + 1 < sprites.size(); ++i)
        others += std::get<double>(sprites[i].amountOrData);
    if (!sprites.empty()) {
        // Every sprite made here carries a number, so the get cannot throw. Requiring others to be
        // no more than amount keeps the corrected share from going negative.
        double& last = std::get<double>(sprites.back().amountOrData);
        // At the top of the range the plain sum would overflow.
        if (others + last != amount && std::isfinite(others) && others <= amount)
            last = amount - others;
    }
    return sprites;
}

// --- CurrencyLootType -------------------------------------------------------

void CurrencyLootType::Give(const LootPayload& payload, UserDataContent contentMode) {
    double amount = 0;
    if (!UsableLootAmount(payload, amount)) {
        Debug::LogError("[Loot] " + name + ": a sprite of no usable amount gives nothing");
        return;
    }
    // Only the three currencies fly as loot; ZoltCoins go to both contents.
    if (currency != UserDataCurrency::Cash && currency != UserDataCurrency::Liquor &&
        currency != UserDataCurrency::ZoltCoins)
        return;
    const LootPorts ports = Ports();
    CurrencyChangeOptions options;
    options.sendTelvarEvent = false;
    GameRewardGrants::Over(ports.wallet, ports.cards).GrantCurrency(currency, amount, options, contentMode);
}

void CurrencyLootType::RemoveOffset(const LootPayload& payload, int32_t offsetGroupId) {
    double amount = 0;
    if (!UsableLootAmount(payload, amount) || offsetGroupId < 0)
        return;
    if (CurrencyOffsets* offsets = Ports().offsets)
        offsets->AddToCurrencyOffsetGroup(amount, offsetGroupId);
}

ConfiguredClip CurrencyLootType::GetCollectedSound() const {
    switch (currency) {
        case UserDataCurrency::Cash:
            return &AudioConfigurationData::cashHittingWallet;
        case UserDataCurrency::ZoltCoins:
            return &AudioConfigurationData::zoltCoinsHittingWallet;
        case UserDataCurrency::Liquor:
            return &AudioConfigurationData::liquorHittingWallet;
        default:
            return nullptr;
    }
}

// --- LootTypeCatalog --------------------------------------------------------

void LootTypeCatalog::Add(std::shared_ptr<LootType> type) {
    if (type == nullptr)
        return;
    // All types point at the same context object, so services installed later through context()
    // reach the types already added.
    type->context = _context;
    for (std::shared_ptr<LootType>& held : _types)
        if (held->name == type->name) {
            Debug::LogError("[Loot] a second loot type named " + type->name + " replaces the first");
            // The new type takes the old one's place in the list. Sprites still in flight hold
            // their own pointer to the old type, which keeps it alive until they are gone.
            held = std::move(type);
            return;
        }
    _types.push_back(std::move(type));
}

std::shared_ptr<LootType> LootTypeCatalog::Find(const std::string& typeName) const {
    for (const std::shared_ptr<LootType>& type : _types)
        if (type->name == typeName)
            return type;
    Debug::LogError("[Loot] no loot type named " + typeName);
    return nullptr;
}

std::unique_ptr<LootTypeCatalog> MakeLootTypeCatalog(const LootConfigurationSettings& settings) {
    using Moorfield::Services::AssetManagement::LoadedAsset;
    auto catalog = std::make_unique<LootTypeCatalog>();
    for (const LootTypeSettings& entry : settings.lootTypes()) {
        if (entry._name.empty()) {
            Debug::LogError("[Loot] a loot type without a name is left out");
            continue;
        }
        std::shared_ptr<LootType> type;
        if (entry._kind == LootTypeSettings::Kind::Card) {
            type = std::make_shared<CardLootType>();
        } else {
            // Every kind other than Card is built as a currency. The typed pointer is needed
            // because LootType has no currency or ranks.
            auto currency = std::make_shared<CurrencyLootType>();
            currency->currency = entry._currency;
            for (const LootTypeSpriteRankSettings& rank : entry._lootSpriteRanks)
                currency->lootSpriteRanks.push_back({LoadedAsset(rank._sprite), rank._amount});
            type = currency;
        }
        type->name = entry._name;
        type->displayName = entry._displayName;
        type->desiredSpriteCount = entry._desiredSpriteCount;
        type->displaySprite = LoadedAsset(entry._displaySprite);
        catalog->Add(std::move(type));
    }
    // Copied without checking that such a type was added; a wrong name shows up as a logged null
    // when the type is asked for.
    catalog->cashTypeName = settings._cashType;
    catalog->liquorTypeName = settings._liquorType;
    catalog->zoltcoinsTypeName = settings._zoltcoinsType;
    catalog->cardTypeName = settings._cardType;
    return catalog;
}
