/*
 * Works out what a costume shows, whether it can be unlocked and what its bonuses act on,
 * combining stored design data with callbacks to the running game. Names and icons go through the
 * skin that currently stands for the costume and fall back to the record's own data. Bonuses and
 * businesses are held as asset references in Links blocks, resolved on request or filled with
 * assets that are already loaded. Registration at the end lists the stored fields of both records.
 */
#include "economy/records/CostumeData.h"
#include "economy/records/BusinessLink.h"

#include <algorithm>

#include "core/SystemExceptions.h"
#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "economy/records/BusinessData.h"
#include "engine/Wiring.h"

struct CostumeBonusData::Links {
    AssetReferenceBusinessData business;
    std::weak_ptr<BusinessData> seen;
};

struct CostumeData::Links {
    std::vector<AssetReferenceCostumeBonusData> bonuses;
};

namespace {

CostumeSources& InstalledSources() {
    return Engine::Wired<CostumeSources>("economy");
}

// A reference that already holds its asset (content built in code).
template <class R, class T>
R HeldReference(std::shared_ptr<T> asset) {
    // Derives from the reference type to set its _path and _cachedAsset from inside. The name is
    // read before the pointer is moved away, and a null asset leaves an empty path and no cached
    // asset.
    struct Held : R {
        explicit Held(std::shared_ptr<T> loaded) {
            this->_path = loaded ? loaded->name : std::string();
            this->_cachedAsset = std::move(loaded);
        }
    };
    // Copies just the R part out of Held. Held adds no members, so nothing is lost.
    return R(Held(std::move(asset)));
}

}  // namespace

const CostumeSources& CostumeSources::Get() {
    return InstalledSources();
}

void CostumeSources::Install(CostumeSources sources) {
    InstalledSources() = std::move(sources);
}

// --- CostumeBonusData ----------------------------------------------------------

CostumeBonusData::CostumeBonusData() : _links(std::make_shared<Links>()) {}
CostumeBonusData::~CostumeBonusData() = default;

const BusinessData* CostumeBonusData::upgradeBusinessData() const {
    return ResolveBusinessLink(_links->business, _links->seen);
}

void CostumeBonusData::SetUpgradeBusinessData(std::shared_ptr<BusinessData> business) {
    _links->business = HeldReference<AssetReferenceBusinessData>(std::move(business));
}

// The cached pointers lead into _perksPerLevel and are collected once. Fill that vector before the
// first call: a later change would not show, and a reallocation would leave the pointers dangling.
const std::vector<const IUpgradePerk*>& CostumeBonusData::perksPerLevel() const {
    if (!_perksCached) {
        _perksCached = true;
        for (const UpgradePerk& perk : _perksPerLevel)
            _perksPerLevelCache.push_back(&perk);
    }
    return _perksPerLevelCache;
}

std::vector<UpgradePerk> CostumeBonusData::GetPerksUpToUpgradeLevel(int32_t level) const {
    // With two perks, level 1 gives one, level 5 gives both and level -1 gives none. The sign is
    // tested before the cast, which would turn a negative level into a huge count.
    const size_t count = level <= 0 ? 0 : std::min(static_cast<size_t>(level), _perksPerLevel.size());
    return std::vector<UpgradePerk>(_perksPerLevel.begin(), _perksPerLevel.begin() + count);
}

// Level 0 and below need no perk, so they answer true even when the list is empty.
bool CostumeBonusData::HasPerksForLevel(int32_t level) const {
    return level <= 0 || _perksPerLevel.size() >= static_cast<size_t>(level);
}

bool CostumeBonusData::CanInfluence(const AbstractBusinessData* business) const {
    switch (businessInfluence) {
        case BusinessInfluence::All:
            return true;
        case BusinessInfluence::One: {
            // Compares identity, not names: the caller must pass the same loaded object that the
            // link resolves to.
            const AbstractBusinessData* own = upgradeBusinessData();
            return business != nullptr && own != nullptr && own == business;
        }
        case BusinessInfluence::TapPower:
            return business == nullptr;
        case BusinessInfluence::None:
            break;
    }
    // Reached by None, which breaks out of the switch, and by a value outside the enumeration.
    throw Engine::NotImplementedException("Costume bonus '" + name + "' has an influence it cannot apply.");
}

std::vector<UpgradePerkType> CostumeBonusData::GetUpgradePerkType(const UpgradePerk& currentPerk,
                                                                  const UpgradePerk& nextPerk) const {
    std::vector<UpgradePerkType> types;
    switch (businessInfluence) {
        case BusinessInfluence::One:
        case BusinessInfluence::All:
            // A multiplier of exactly 1 changes nothing and earns no row by itself. Going from
            // payout 1 to 2 with both speeds at 1 lists Payout alone.
            if (currentPerk._payoutMultiplier > 1.0f || nextPerk._payoutMultiplier > 1.0f)
                types.push_back(UpgradePerkType::Payout);
            if (currentPerk._speedMultiplier > 1.0f || nextPerk._speedMultiplier > 1.0f)
                types.push_back(UpgradePerkType::TimerReduction);
            break;
        case BusinessInfluence::TapPower:
            types.push_back(UpgradePerkType::TapPower);
            break;
        case BusinessInfluence::None:
            break;
    }
    return types;
}

// --- CostumeData ---------------------------------------------------------------

CostumeData::CostumeData() : _links(std::make_shared<Links>()) {}
CostumeData::~CostumeData() = default;

std::string CostumeData::assetName() const {
    return std::string(DataListDetail::FileStem(name));
}

std::string CostumeData::displayName() const {
    std::string text = _displayName.GetLocalized();
    if (text.empty() && InstalledSources().defaultCostumeDisplayName)
        text = InstalledSources().defaultCostumeDisplayName();
    // Without either text the costume is named by its data name rather than
    // left blank, as characters are.
    return text.empty() ? GetDataName() : text;
}

// The skin source takes a shared pointer, so the record first recovers its own from the weak one.
// An object without a shared owner, such as one on the stack, gets null; GetDisplayName then uses
// the own name.
std::shared_ptr<ICostumeSkin> CostumeData::Skin() const {
    const auto self = std::const_pointer_cast<CostumeData>(
        std::dynamic_pointer_cast<const CostumeData>(weak_from_this().lock()));
    if (self && InstalledSources().skin)
        if (std::shared_ptr<ICostumeSkin> skin = InstalledSources().skin(self))
            return skin;
    // Not held by a shared owner, or no skin source: the data is its own skin.
    return self ? std::shared_ptr<ICostumeSkin>(self) : nullptr;
}

std::string CostumeData::GetDisplayName() const {
    const std::shared_ptr<ICostumeSkin> skin = Skin();
    return skin ? skin->displayName() : displayName();
}

// The head sprite has priority. The icon is used when no source is installed or the source returns
// null, and an unassigned icon gives null without a load attempt.
std::shared_ptr<Engine::Sprite> CostumeData::GetDisplayIcon() const {
    const auto& headSprite = InstalledSources().headSprite;
    if (headSprite) {
        const std::shared_ptr<ICostumeSkin> skin = Skin();
        if (std::shared_ptr<Engine::Sprite> sprite =
                headSprite(skin ? *skin : static_cast<const ICostumeSkin&>(*this)))
            return sprite;
    }
    // The data's own picture; the reference loads it on first read.
    auto& icon = const_cast<Moorfield::Services::AssetManagement::AssetReferenceSprite&>(_iconSprite);
    return icon.IsAssetPathAssigned() ? icon.asset() : nullptr;
}

void CostumeData::UnloadDisplay() {
    if (!preventUnloading)
        _display.Unload();
}

// Positions can shift against the references: with three references and the second unresolved, the
// result has two entries while bonusesCount() still says 3. HasBonuses() can therefore be true
// while this list is empty.
std::vector<std::shared_ptr<CostumeBonusData>> CostumeData::bonuses() const {
    std::vector<std::shared_ptr<CostumeBonusData>> found;
    for (AssetReferenceCostumeBonusData& reference : _links->bonuses)
        if (std::shared_ptr<CostumeBonusData> bonus = reference.asset())
            found.push_back(std::move(bonus));
    return found;
}

size_t CostumeData::bonusesCount() const {
    return _links->bonuses.size();
}

// Replaces the earlier references. A null bonus still adds an empty reference, so it counts in
// bonusesCount().
void CostumeData::SetBonuses(const std::vector<std::shared_ptr<CostumeBonusData>>& bonuses) {
    _links->bonuses.clear();
    for (const std::shared_ptr<CostumeBonusData>& bonus : bonuses)
        _links->bonuses.push_back(HeldReference<AssetReferenceCostumeBonusData>(bonus));
}

bool CostumeData::IsUnlocked() const {
    const auto& isUnlocked = InstalledSources().isUnlocked;
    return isUnlocked && isUnlocked(*this);
}

bool CostumeData::IsDefault() const {
    const auto& isDefault = InstalledSources().isDefault;
    return isDefault && isDefault(*this);
}

bool CostumeData::IsEquipped() const {
    const auto& isEquipped = InstalledSources().isEquipped;
    return isEquipped && isEquipped(*this);
}

bool CostumeData::CanUnlock() const {
    const int32_t season = InstalledSources().seasonIndex ? InstalledSources().seasonIndex() : 0;
    // The stored season counts from 1 and the player's from 0: _unlockSeason 3 needs index 2 or
    // higher. The initial value 0 gives -1, which season 0 already passes. Without a season
    // source, index 0 is used.
    if (season < _unlockSeason - 1 || IsUnlocked())
        return false;
    return !IsDefault();
}

void RegisterCostumeRecordTypes() {
    // Runs once per program, so the character registration can call it as well without registering
    // the records twice.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        RegisterUpgradePerkTypes();
        RegisterBusinessRecordTypes();
        // The third argument given for _rarity matches the member's initialiser in the class;
        // change the two together.
        Fields::Register<CostumeData, Engine::Asset>(
            "CostumeData", {Fields::Field("_rarity", &CostumeData::_rarity, ItemRarity::Costume),
                            Fields::Field("_display", &CostumeData::_display),
                            Fields::Field("_iconSprite", &CostumeData::_iconSprite),
                            Fields::Field("_displayName", &CostumeData::_displayName),
                            Fields::Field("_description", &CostumeData::_description),
                            Fields::Field("_unlockSeason", &CostumeData::_unlockSeason),
                            LinkedField("_bonuses", &CostumeData::_links, &CostumeData::Links::bonuses),
                            Fields::Field("_cardType", &CostumeData::_cardType),
                            Fields::Field("_dataName", &CostumeData::_dataName)});
        // Of the Links block only the business reference is listed; the weak pointer beside it is
        // run-time state.
        Fields::Register<CostumeBonusData, Engine::Asset>(
            "CostumeBonusData",
            {Fields::Field("businessInfluence", &CostumeBonusData::businessInfluence, BusinessInfluence::One),
             LinkedField("_upgradeBusinessDataAssetReference", &CostumeBonusData::_links,
                         &CostumeBonusData::Links::business),
             Fields::Field("_perksPerLevel", &CostumeBonusData::_perksPerLevel)});
        return true;
    }();
    (void)once;
}
