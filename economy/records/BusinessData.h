#pragma once
// The design data of a business: its names, rarity, buying cost, art,
// associated characters, renovation bonuses and the per-business inputs of the
// three balance formulas (cycle payout, cycle length, customer-level price),
// whose formulas the core configuration holds once for all businesses. The
// asset is also the player's link from static data to the runtime business:
// it hands out the player's business as the economy's provider, and it is the
// business's default skin.
//
// Design data is read-only at run time; the caches below fill on first use.
// Asset references live in the link block so that this header needs nothing
// of the asset layer.
//
// The asset answers from its own data. What it shows depends on the skin the
// game data maps it to (DataManager::GetSkin: an event skin, or the business
// itself) and on the player's content mode: the caller passes both. The
// formulas take the core configuration from the caller. The player's business
// of a data is found through the look-up the player service installs.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/IBusinessSkin.h"
#include "data/records/IPreloadable.h"
#include "data/records/IProgressData.h"
#include "data/records/Skins.h"
#include "data/records/UpgradePerkType.h"
#include "data/records/UserDataContent.h"
#include "economy/records/IEconomyBindingProviderContainer.h"
#include "economy/records/UnlockAction.h"
#include "economy/records/UpgradePerk.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Routine.h"

class CharacterData;
class CoreConfigurationData;
class EconomyEquation;
class EconomyVariable;

// The stored form of a list of building offsets: {"x", "y", "z"} objects, a missing or non-number
// member giving 0; another element refuses the list.
Engine::Json WriteRenovationOffsets(const std::vector<Engine::Vector3>& offsets);
bool ReadRenovationOffsets(const Engine::Json& json, std::vector<Engine::Vector3>& offsets);

// The field "_businessRenovationOffsets" of a record's offsets member in that form.
template <class R>
Engine::FieldDescription RenovationOffsetsField(std::vector<Engine::Vector3> R::*member) {
    Engine::FieldDescription d;
    d.name = "_businessRenovationOffsets";
    d.kind = Engine::FieldKind::List;
    d.defaultValue = Engine::Json::array();
    d.write = [member](const Engine::Record& record) {
        return WriteRenovationOffsets(static_cast<const R&>(record).*member);
    };
    d.read = [member](Engine::Record& record, const Engine::Json& json, bool) {
        std::vector<Engine::Vector3> offsets;
        if (!ReadRenovationOffsets(json, offsets))
            return false;
        static_cast<R&>(record).*member = std::move(offsets);
        return true;
    };
    return d;
}

class AbstractBusinessData : public Engine::Asset,
                             public IProgressData,
                             public IBusinessSkin,
                             public IEconomyBindingProviderContainer {
public:
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;
    struct Links;

    AbstractBusinessData();
    ~AbstractBusinessData() override;
    AbstractBusinessData(const AbstractBusinessData&) = delete;
    AbstractBusinessData& operator=(const AbstractBusinessData&) = delete;

    // --- design fields (stored under these names) ---
    LocalizableString _displayName;
    LocalizableString _fullName;
    ItemRarity _businessRarity = ItemRarity::None;
    bool _isTopBusiness = false;
    double _buyingCost = 0;
    bool _isPurchasedByDefault = false;
    // One per renovation level: entry 0 belongs to level 1.
    std::vector<UpgradePerk> _upgradeBonuses;
    float _renovationScale = 1.0f;
    std::vector<Engine::Vector3> _businessRenovationOffsets;
    double _baseUpgradeCost = 0;
    double _rampingCoefficient = 0;
    std::shared_ptr<EconomyVariable> _baseUpgradeDiscount;
    std::string _cardType;
    std::string _dataName;
    std::shared_ptr<Links> _links;

    // The asset's own name (its file name without folder and extension), as
    // analytics texts and the economy's provider ids know it.
    std::string assetName() const;

    // --- skin ---
    // `skin` below is what the game data maps this business to (null: none).
    // The mapped skin when it is an event skin (not this asset); null otherwise.
    std::shared_ptr<IBusinessSkin> EventSkinData(const std::shared_ptr<IBusinessSkin>& skin) const;
    // An event skin is mapped and the player is in the time-limited event.
    bool HasSkinData(const std::shared_ptr<IBusinessSkin>& skin, UserDataContent contentMode) const;

    // As its own skin: the asset's own names.
    std::string displayName() const override;
    LocalizableString localizableDisplayName() const override;
    std::string fullName() const override;
    // The names shown: the event skin's while HasSkinData holds (an event skin
    // has no full name of its own: its display name stands for it), else the
    // asset's own. The localizable display name is the event skin's whenever
    // one is mapped.
    std::string displayName(const std::shared_ptr<IBusinessSkin>& skin, UserDataContent contentMode) const;
    LocalizableString localizableDisplayName(const std::shared_ptr<IBusinessSkin>& skin) const;
    std::string fullName(const std::shared_ptr<IBusinessSkin>& skin, UserDataContent contentMode) const;
    LocalizableString localizableFullName(const std::shared_ptr<IBusinessSkin>& skin,
                                          UserDataContent contentMode) const;
    // The display name and icon of the skin (the full name and no icon without one).
    std::string GetDisplayName(const std::shared_ptr<IBusinessSkin>& skin) const;
    std::shared_ptr<Engine::Sprite> GetDisplayIcon(const std::shared_ptr<IBusinessSkin>& skin) const;

    std::shared_ptr<Engine::Sprite> iconSprite() const override;
    std::shared_ptr<Engine::Sprite> smallIconSprite() const override { return iconSprite(); }
    std::shared_ptr<Engine::Blueprint> businessBlueprint() const override;
    // The flat building pictures, converted from their references on first
    // read and kept; empty (and asked again) while the references are.
    std::vector<std::shared_ptr<Engine::Blueprint>> flatBusinessBlueprints() override;
    bool hasFlatBusinessBlueprints() override;
    // The skin's flat picture at the index clamped to the list; null when the
    // skin has none (or there is no skin).
    static std::shared_ptr<Engine::Blueprint> GetFlatBusinessBlueprint(
        const std::shared_ptr<IBusinessSkin>& skin, int32_t index);
    std::vector<Engine::Vector3> businessRenovationOffsets() const override {
        return _businessRenovationOffsets;
    }
    void SetRenovationOffset(int32_t /*upgradeLevel*/, float /*x*/, float /*y*/) {}

    // --- fields ---
    ItemRarity businessRarity() const { return _businessRarity; }
    bool isTopBusiness() const override { return _isTopBusiness; }
    double buyingCost() const { return _buyingCost; }
    bool isPurchasedByDefault() const { return _isPurchasedByDefault; }
    float renovationScale() const { return _renovationScale; }
    double baseUpgradeCost() const { return _baseUpgradeCost; }
    double rampingCoefficient() const { return _rampingCoefficient; }
    const std::shared_ptr<EconomyVariable>& baseUpgradeDiscount() const { return _baseUpgradeDiscount; }
    // The associated characters, converted from their references on first read and kept.
    const std::vector<std::shared_ptr<CharacterData>>& associatedCharacters();

    // The renovation bonuses as perks, in level order. A view made on each
    // call, so it never outlives a change of the list it points into.
    std::vector<const IUpgradePerk*> upgradeBonuses() const;
    // Whether renovation level `level` (1-based) gives a multiplier above 1 of
    // that type; false for a perk type a renovation never gives.
    bool HasUpgradePerkAtLevel(UpgradePerkType type, int32_t level);

    // --- the player's business ---
    // What the player service knows of the player's business of a data.
    struct PlayerBusiness {
        // A player record is loaded.
        bool playerLoaded = false;
        // The player's business as the economy's provider; null when none.
        IEconomyBindingProvider* provider = nullptr;
        bool purchased = false;
    };
    using PlayerBusinessLookup = std::function<PlayerBusiness(const AbstractBusinessData&)>;
    // Installed by the player service while it runs; empty: no player service.
    static void SetPlayerBusinessLookup(PlayerBusinessLookup lookup);
    static PlayerBusiness FindPlayerBusiness(const AbstractBusinessData& data);

    // --- progress data ---
    // The player holds a purchased business of this data.
    bool CanAwardCard() const override;
    bool CanUnlock() const { return false; }
    bool IsUnlocked() const { return true; }
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Business; }
    ItemRarity GetRarity() const override { return _businessRarity; }
    std::string GetLegacyCardType() const override;
    std::string GetDataName() const override;

    // --- economy binding ---
    // The runtime business of this data; the concrete kind hands it out.
    IEconomyBindingProvider* GetEconomyBindingProvider() override { return nullptr; }

    // --- formulas ---
    // Each evaluates an equation of the caller's core configuration (the game
    // data's); 0 without the configuration or the equation.
    // The price of a customer level (unrounded): businessUpgradeCost with
    // "level", "offset", "BaseUpgradeCost", "RampingCoefficient",
    // "UpgradeDiscount" and "multiplier".
    double GetUpgradeCost(const CoreConfigurationData* configuration, int32_t level, int32_t offset,
                          double multiplier) const;

private:
    bool _charactersRead = false;
    std::vector<std::shared_ptr<CharacterData>> _associatedCharacters;
    std::vector<std::shared_ptr<Engine::Blueprint>> _flatBusinessBlueprintsCache;
};

class BusinessData : public AbstractBusinessData, public IPreloadable {
public:
    // A customer level at which a reward unlocks; listed per season.
    class Breakpoint : public Engine::Record {
    public:
        // The id the player's record keeps for a reached breakpoint.
        std::string _id;
        int32_t level = 0;
        std::vector<std::shared_ptr<UnlockAction>> _unlockActions;

        const std::string& id() const { return _id; }
        const std::vector<std::shared_ptr<UnlockAction>>& unlockActions() const { return _unlockActions; }
        std::vector<std::shared_ptr<UnlockAction>>& unlockActionsList() { return _unlockActions; }
    };

    double _basePayout = 0;
    std::shared_ptr<EconomyVariable> _basePayoutBonus;
    int32_t _baseTimerDuration = 0;
    std::shared_ptr<EconomyVariable> _baseTimerReduction;
    LocalizableString _businessOffSeasonUpgradeDialog;
    // The content mode collected cash is booked into; None books it into the
    // active one. The game data sets it to the world whose list loaded it.
    UserDataContent CollectionMode = UserDataContent::None;

    double basePayout() const { return _basePayout; }
    const std::shared_ptr<EconomyVariable>& basePayoutBonus() const { return _basePayoutBonus; }
    int32_t baseTimerDuration() const { return _baseTimerDuration; }
    const std::shared_ptr<EconomyVariable>& baseTimerReduction() const { return _baseTimerReduction; }
    LocalizableString businessOffSeasonUpgradeDialog() const override {
        return _businessOffSeasonUpgradeDialog;
    }
    // The story scene that reveals the business, as the loader found it; the
    // story's reader takes it as its sequence record (null when none is set).
    std::shared_ptr<Engine::Asset> unlockBusinessPlotPoint() const override;

    // The player's business of this data while a player record is loaded
    // (null when the player has none); without a player record, logged and null.
    IEconomyBindingProvider* GetEconomyBindingProvider() override;

    // Cash of one production cycle: the configuration's businessPayout with
    // "level", "BasePayout", "BaseBonus" and "multiplier".
    double GetPayout(const CoreConfigurationData* configuration, int32_t level, double multiplier) const;
    // Cycle length in seconds: businessTimer with "BaseTimerDuration",
    // "BaseTimerReduction" and "multiplier"; the level is not passed, so the
    // cycle length never depends on it.
    double GetTimerDuration(const CoreConfigurationData* configuration, int32_t level,
                            double multiplier) const;
    // The configuration's timer and payout equations; null when not set.
    static EconomyEquation* GetTimerEquation(const CoreConfigurationData* configuration);
    static EconomyEquation* GetPayoutEquation(const CoreConfigurationData* configuration);

    // Loads the associated characters, the flat pictures, the icon and the
    // building, one at a time, as a frame-stepped task; the handle of its routine.
    void Preload(std::function<void()> onDone) override;
    Engine::RoutineHandle Preload(std::function<void(BusinessData&)> onDone);

private:
    Engine::Routine PreloadRoutine(std::function<void(BusinessData&)> onDone);
};

// Registers the records above and the business data lists with the field
// registry. Idempotent.
void RegisterBusinessRecordTypes();
