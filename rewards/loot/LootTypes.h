#pragma once
// The kinds of loot that fly to the HUD: a loot type says which sprites a
// burst of it shows and how an amount is divided over them, what one landed
// sprite does (gives its share, or lifts a pending display offset by it),
// which sound plays when the sprites start landing, and which HUD target
// they fly to (by the type's name, through the installed target look-up).
//
// Currencies carry a number payload; cards carry the progress asset and the
// card count. Amounts come from design data, replies and saves: a payload
// that is not a finite, non-negative number is refused (logged) and gives,
// shows and lifts nothing.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "ui/ConfiguredSounds.h"

class CurrencyOffsets;
class IProgressData;
class ILootTarget;
class LootConfigurationSettings;
class PlayerCards;
class PlayerContent;
class Wallet;
namespace Engine {
class Sprite;
}

// The cards a card burst brings: the character, costume, repeater or business
// asset of the cards, and how many.
struct LootCardData {
    const IProgressData* dataAsset = nullptr;
    double amount = 0;
};

// A number (currencies) or cards.
using LootPayload = std::variant<double, LootCardData>;

class LootType;

// The player's services the loot gives into, as the boot hands them over.
struct LootPorts {
    Wallet* wallet = nullptr;
    CurrencyOffsets* offsets = nullptr;
    PlayerCards* cards = nullptr;
    PlayerContent* content = nullptr;
};

// What every loot type of one catalogue shares: where its loot goes and the
// HUD targets it flies to. Shared, so a burst still flying keeps it.
struct LootContext {
    // Asked each time, so the services may change under it; none by default.
    std::function<LootPorts()> ports;
    // The HUD target of a type; null when none is mapped.
    std::function<ILootTarget*(const LootType&)> targets;
    LootPorts Ports() const { return ports ? ports() : LootPorts{}; }
};

// One sprite of a burst and the share of the loot it carries.
struct LootSprite {
    std::shared_ptr<const Engine::Sprite> sprite;
    std::shared_ptr<LootType> lootType;
    LootPayload amountOrData;
};

class LootType : public std::enable_shared_from_this<LootType> {
public:
    virtual ~LootType() = default;

    // The type's key in the loot configuration.
    std::string name;
    std::string displayName;
    // How many sprites a burst of this type asks for.
    int32_t desiredSpriteCount = 0;
    // The type's icon; the single sprite of a card burst.
    std::shared_ptr<const Engine::Sprite> displaySprite;

    virtual bool CanCombine(const LootPayload& payload, const LootPayload& other) const;
    // The sum of two number payloads; anything else keeps the first.
    virtual LootPayload Combine(const LootPayload& payload, const LootPayload& other) const;
    // The amount written whole ("{0:0}": halves away from zero).
    virtual std::string GetListingDescription(const LootPayload& payload) const;
    // Gives the loot of one landed sprite into the content.
    virtual void Give(const LootPayload& payload, UserDataContent contentMode) = 0;
    // Lifts the pending display offset of the group by one landed sprite.
    virtual void RemoveOffset(const LootPayload& payload, int32_t offsetGroupId) = 0;
    // The sound played once when the sprites start landing; null for none.
    virtual ConfiguredClip GetCollectedSound() const = 0;
    // Divides the loot over at most `maxCount` sprites (at least one sprite
    // for loot that is not empty); the shares add up to the payload.
    virtual std::vector<LootSprite> GetSprites(const LootPayload& payload, double maxCount) = 0;
    virtual double lootFactor() const { return 1.0; }

    // The HUD target of this type; null when none is mapped (logged).
    ILootTarget* GetLootTarget() const;

    // Set by the catalogue that holds the type.
    std::shared_ptr<const LootContext> context;

protected:
    LootPorts Ports() const { return context != nullptr ? context->Ports() : LootPorts{}; }
};

class CardLootType final : public LootType {
public:
    // Adds the cards to the content's card record: the count is clamped to
    // the 32-bit range, and a count that is not a finite positive number gives none.
    void Give(const LootPayload& payload, UserDataContent contentMode) override;
    // Card bursts never run in offset mode: logged, nothing changes.
    void RemoveOffset(const LootPayload& payload, int32_t offsetGroupId) override;
    ConfiguredClip GetCollectedSound() const override { return nullptr; }
    // Always one sprite, whatever the amount.
    std::vector<LootSprite> GetSprites(const LootPayload& payload, double maxCount) override;
};

class SpriteRankLootType : public LootType {
public:
    struct LootTypeSpriteRank {
        std::shared_ptr<const Engine::Sprite> sprite;
        // What one sprite of this look stands for.
        double amount = 0;
    };
    struct RankDivvyInfo {
        LootTypeSpriteRank rank;
        double count = 0;
        double amountForRank = 0;
    };
    // Most sprites one division makes, whatever the caller asks for.
    static constexpr double kMostSprites = 256;

    std::vector<LootTypeSpriteRank> lootSpriteRanks;

    // Greedy division from the largest rank down; the remainder joins the
    // smallest rank; counts above `maxCount` are scaled down; each sprite of a
    // rank carries an equal whole share and the last sprite made so far takes
    // what is left. Ranks of no finite positive amount are left out (logged);
    // with none left, one sprite of the display sprite carries everything.
    std::vector<LootSprite> GetSprites(const LootPayload& payload, double maxCount) override;

private:
    std::vector<LootTypeSpriteRank> _sortedSpriteRanks;
};

class CurrencyLootType final : public SpriteRankLootType {
public:
    UserDataCurrency currency = UserDataCurrency::None;

    // Cash and liquor go to the content given; the premium currency is shared
    // by both contents. Other currencies give nothing.
    void Give(const LootPayload& payload, UserDataContent contentMode) override;
    // Raises the existing offset group by the sprite's share; nothing when no
    // such group is pending.
    void RemoveOffset(const LootPayload& payload, int32_t offsetGroupId) override;
    ConfiguredClip GetCollectedSound() const override;
};

// The loot types the game knows, by name, and the main game's four. The boot
// builds one from the loot configuration and hands it to the burst.
class LootTypeCatalog {
public:
    LootTypeCatalog() : _context(std::make_shared<LootContext>()) {}

    // Shared by every type added; set its services and targets at set-up.
    LootContext& context() { return *_context; }

    // Takes the type into this catalogue's context; a second type of a name replaces the first (logged).
    void Add(std::shared_ptr<LootType> type);
    // Null (logged) for a name it does not hold.
    std::shared_ptr<LootType> Find(const std::string& name) const;

    // The main game's types; null when the catalogue has none of that name.
    std::shared_ptr<LootType> cash() const { return Named(cashTypeName); }
    std::shared_ptr<LootType> liquor() const { return Named(liquorTypeName); }
    std::shared_ptr<LootType> zoltcoins() const { return Named(zoltcoinsTypeName); }
    std::shared_ptr<LootType> card() const { return Named(cardTypeName); }

    std::string cashTypeName, liquorTypeName, zoltcoinsTypeName, cardTypeName;

private:
    std::shared_ptr<LootType> Named(const std::string& typeName) const {
        return typeName.empty() ? nullptr : Find(typeName);
    }

    std::shared_ptr<LootContext> _context;
    std::vector<std::shared_ptr<LootType>> _types;
};

// The catalogue of the configuration's loot types (sprites loaded as they are
// built); an entry with no name is left out (logged).
std::unique_ptr<LootTypeCatalog> MakeLootTypeCatalog(const LootConfigurationSettings& settings);

// A number payload's amount when it is a finite, non-negative number; else
// nothing (and the caller refuses it).
bool UsableLootAmount(const LootPayload& payload, double& amount);
