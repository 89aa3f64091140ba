/*
 * Answers questions about a character record from its design data and, for live state such as
 * ownership, level and season, from one replaceable set of callbacks. Each callback is tested
 * before it is called, so a record still answers when none is installed: locked, level 0, no
 * shard, its own texts. References to other assets sit in a Links block, which the load routines
 * share so that they can work through it across waits. The registration at the end describes the
 * fields to the engine, with the abstract record ahead of the records built on it.
 */
#include "core/tasks/TaskManager.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "data/records/RandomCardWeightingConfigurationData.h"
#include "data/records/RandomCardWeightingSettings.h"
#include "economy/records/BusinessLink.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/RepeaterUpgradePerk.h"
#include "economy/records/UpgradeCharacterSequenceData.h"
#include "engine/Wiring.h"

// The constructor creates this block, and the methods below dereference _links without a null
// check, so the pointer must never be reset.
struct AbstractCharacterData::Links {
    std::vector<AssetReferenceCostumeData> costumes;
    AssetReferencePlotPointSequenceData unlockCharacterPlotPoint;
    std::vector<UpgradeCharacterSequenceData> upgradeCharacterSequenceDatas;
    // Only a CharacterData reads and writes it.
    AssetReferenceBusinessData upgradeBusinessData;
    std::weak_ptr<BusinessData> upgradeBusinessSeen;
};

std::vector<Engine::FieldDescription> UpgradeCharacterSequenceData::SerialisedFields() {
    using Engine::Fields;
    return {Fields::Field("_level", &UpgradeCharacterSequenceData::_level),
            Fields::Field("_plotPointSequenceAssetReference",
                          &UpgradeCharacterSequenceData::_plotPointSequenceAssetReference)};
}

namespace {
// Reading, editing and installing all go through this one object, so a reference obtained from Get
// also shows sources that are installed later.
CharacterDataSources& InstalledSources() {
    return Engine::Wired<CharacterDataSources>("economy");
}
}  // namespace

const CharacterDataSources& CharacterDataSources::Get() {
    return InstalledSources();
}

// Overwrites the whole set: a callback left empty in the new value is cleared, including a lookup
// set earlier through SetUnlockedLookup.
void CharacterDataSources::Install(CharacterDataSources sources) {
    InstalledSources() = std::move(sources);
}

CharacterDataSources& CharacterDataSources::Edit() {
    return InstalledSources();
}

AbstractCharacterData::AbstractCharacterData() : _links(std::make_shared<Links>()) {}
AbstractCharacterData::~AbstractCharacterData() = default;

std::string AbstractCharacterData::OwnName() const {
    return std::string(DataListDetail::FileStem(name));
}

// Changes one callback and leaves the others installed. Call it after Install, which would
// otherwise overwrite it.
void AbstractCharacterData::SetUnlockedLookup(UnlockedLookup lookup) {
    CharacterDataSources::Edit().isUnlocked = std::move(lookup);
}

bool AbstractCharacterData::IsUnlocked() const {
    const auto& isUnlocked = CharacterDataSources::Get().isUnlocked;
    return isUnlocked && isUnlocked(*this);
}

int32_t AbstractCharacterData::level() const {
    const auto& level = CharacterDataSources::Get().level;
    return level ? level(*this) : 0;
}

// Needs a known season that has reached unlockSeasonIndex, a character not yet owned, and a source
// that confirms it as content. A missing season or content source therefore gives false, whereas a
// missing ownership source merely counts as not owned.
bool AbstractCharacterData::CanUnlock() const {
    const CharacterDataSources& sources = CharacterDataSources::Get();
    const std::optional<int32_t> season = sources.seasonIndex ? sources.seasonIndex() : std::nullopt;
    // Without a player there is no season to have reached.
    if (!season || *season < unlockSeasonIndex() || IsUnlocked())
        return false;
    return sources.isContentCharacter && sources.isContentCharacter(*this);
}

IEconomyBindingProvider* AbstractCharacterData::GetEconomyBindingProvider() {
    const auto& provider = CharacterDataSources::Get().economyProvider;
    return provider ? provider(*this) : nullptr;
}

// The cache is weak, so the record does not keep the shard alive. Once the last owner lets go, the
// next call looks it up again; a lookup that finds nothing is repeated in the same way.
std::shared_ptr<ShardData> AbstractCharacterData::shardData() {
    std::shared_ptr<ShardData> shard = _cachedShardData.lock();
    if (shard == nullptr) {
        const auto& find = CharacterDataSources::Get().unlockShard;
        if (find) {
            shard = find(*this);
            _cachedShardData = shard;
        }
    }
    return shard;
}

// Unlike the shard, a skin that was found is held strongly and returned from then on without
// asking the source again. A null answer is not remembered, so a skin that turns up later is still
// picked up.
std::shared_ptr<ICharacterSkin> AbstractCharacterData::SkinData() {
    if (_characterSkinData == nullptr) {
        const auto& find = CharacterDataSources::Get().eventSkin;
        if (find)
            _characterSkinData = find(*this);
    }
    return _characterSkinData;
}

// Returns a reference, not a copy. When the text comes from the skin, _characterSkinData still
// holds that skin after the local pointer is gone.
const AbstractCharacterData::LocalizableString& AbstractCharacterData::localizableDisplayName() {
    const std::shared_ptr<ICharacterSkin> skin = SkinData();
    const LocalizableString* name = skin != nullptr ? skin->skinDisplayName() : nullptr;
    return name != nullptr ? *name : _displayName;
}

std::string AbstractCharacterData::displayName() {
    // Data without a display text still shows a name: its data name.
    std::string text = localizableDisplayName().GetLocalized();
    return text.empty() ? GetDataName() : text;
}

const AbstractCharacterData::LocalizableString& AbstractCharacterData::localizableShortDisplayName() {
    const std::shared_ptr<ICharacterSkin> skin = SkinData();
    const LocalizableString* name = skin != nullptr ? skin->skinShortDisplayName() : nullptr;
    return name != nullptr ? *name : _shortDisplayName;
}

// Falls back from the short text to the full name and from there to the data name. A skin that
// supplies an empty short text leads to displayName(), not to the record's own _shortDisplayName.
std::string AbstractCharacterData::shortDisplayName() {
    std::string text = localizableShortDisplayName().GetLocalized();
    return text.empty() ? displayName() : text;
}

std::string AbstractCharacterData::GetDisplayName() const {
    // The skin cache is run-time state, not part of what the data is.
    return const_cast<AbstractCharacterData*>(this)->displayName();
}

const AbstractCharacterData::PlotPointReference& AbstractCharacterData::unlockCharacterPlotPoint() const {
    return _links->unlockCharacterPlotPoint;
}

const std::vector<UpgradeCharacterSequenceData>& AbstractCharacterData::upgradeCharacterSequenceDatas()
    const {
    return _links->upgradeCharacterSequenceDatas;
}

// The first entry with the level wins if there are duplicates. The pointer leads into the vector
// in Links, so it must not be kept across a change to that vector.
const AbstractCharacterData::PlotPointReference* AbstractCharacterData::GetPlotPointSequenceReferenceForLevel(
    int32_t level) const {
    for (const UpgradeCharacterSequenceData& entry : _links->upgradeCharacterSequenceDatas)
        if (entry._level == level)
            return &entry._plotPointSequenceAssetReference;
    return nullptr;
}

bool AbstractCharacterData::HasUpgradePerkAtLevel(UpgradePerkType type, int32_t level) const {
    // Levels count from 1 and bonuses from 0, so level 3 reads bonus 2. Level 0 would pass the
    // count test and then wrap to a huge index, hence the separate check for it.
    if (level < 1 || GetUpgradeBonusCount() < size_t(level))
        return false;
    const IUpgradePerk* perk = GetUpgradeBonus(size_t(level - 1));
    return perk != nullptr && perk->HasUpgradePerk(type);
}

// The current level is included: at level 3 with five bonuses, levels 1, 2 and 3 are checked. The
// second loop condition stops early when the level exceeds the number of bonuses.
bool AbstractCharacterData::HasUpgradePerkAtPreviousLevels(UpgradePerkType type) const {
    const int32_t owned = level();
    for (int32_t at = 1; at <= owned && size_t(at) <= GetUpgradeBonusCount(); ++at)
        if (HasUpgradePerkAtLevel(type, at))
            return true;
    return false;
}

// Multiplies the bonuses of levels 1 to upgradeLevel. Multipliers of 2, 1.5 and 2 give 3 at level
// 2 and 6 at level 3 or above. Null bonuses are skipped, and with nothing to apply the result is
// the neutral 1.
double AbstractCharacterData::GetUpgradePerkMultiplier(UpgradePerkType type, int32_t upgradeLevel) const {
    double product = 1;
    // Must come before the cast below: a negative level would become a huge size_t, and the
    // minimum would then take in every bonus.
    if (upgradeLevel <= 0)
        return product;
    const size_t count = std::min(size_t(upgradeLevel), GetUpgradeBonusCount());
    for (size_t i = 0; i < count; ++i)
        if (const IUpgradePerk* perk = GetUpgradeBonus(i))
            product *= perk->GetMultiplier(type);
    return product;
}

// Constness stops at the _links pointer, so this const method can pass both the reference and the
// weak pointer on as modifiable objects.
const BusinessData* CharacterData::upgradeBusinessData() const {
    return ResolveBusinessLink(_links->upgradeBusinessData, _links->upgradeBusinessSeen);
}

// The callback is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle after the first wait.
Engine::Routine CharacterData::PreloadRoutine(std::function<void(CharacterData&)> onPreloadDone) {
    // The routine's own hold on the references: the asset may be dropped while it waits.
    const std::shared_ptr<Links> links = _links;
    // Costumes load one after another, each load being yielded before the next begins. The load
    // callback is empty because nothing here needs the result at that point.
    for (AssetReferenceCostumeData& reference : links->costumes) {
        if (!reference.IsAssetPathAssigned())
            continue;
        Engine::Routine load = reference.LoadAsyncRoutine([](auto&) {});
        co_yield std::move(load);
    }
    if (links->upgradeBusinessData.IsAssetPathAssigned()) {
        Engine::Routine load = links->upgradeBusinessData.LoadAsyncRoutine([](auto&) {});
        co_yield std::move(load);
        // Taken into the weak hold at once (see upgradeBusinessData).
        (void)upgradeBusinessData();
    }
    // Gives up control once more before the callback, so the callback follows at least one yield
    // even when no reference is assigned.
    co_yield nullptr;
    if (onPreloadDone)
        onPreloadDone(*this);
}

Engine::RoutineHandle CharacterData::Preload(std::function<void(CharacterData&)> onPreloadDone) {
    return Moorfield::Core::TaskManager::CreateTask(PreloadRoutine(std::move(onPreloadDone)))->Start();
}

// The costume part of the preload alone: it loads no business and reports to no callback.
Engine::Routine AbstractCharacterData::LoadCostumeAssetsRoutine() {
    // The routine's own hold on the references: the asset may be dropped while it waits.
    const std::shared_ptr<Links> links = _links;
    for (AssetReferenceCostumeData& reference : links->costumes) {
        if (!reference.IsAssetPathAssigned())
            continue;
        Engine::Routine load = reference.LoadAsyncRoutine([](auto&) {});
        co_yield std::move(load);
    }
}

// Built on the first call and returned unchanged afterwards, so later changes to the references do
// not show. Entry i belongs to costume reference i, and an asset that came back null keeps its
// place as a null entry. The strong pointers keep the costumes alive as long as the record holds
// the list.
const std::vector<std::shared_ptr<CostumeData>>& AbstractCharacterData::allCostumeData() {
    if (!_costumesRead) {
        _costumesRead = true;
        for (AssetReferenceCostumeData& reference : _links->costumes)
            _allCostumeData.push_back(reference.asset());
    }
    return _allCostumeData;
}

void RegisterCharacterRecordTypes() {
    // The static initialiser runs the body once, however often this is called. Nothing called
    // inside may call this function again, since re-entering a static's initialisation is
    // undefined behaviour.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        RegisterBusinessRecordTypes();
        RegisterCostRecordTypes();
        RegisterUpgradePerkTypes();
        Fields::Register<UpgradeCharacterSequenceData>("UpgradeCharacterSequenceData",
                                                       UpgradeCharacterSequenceData::SerialisedFields());
        Fields::Register<RepeaterUpgradePerk>("RepeaterUpgradePerk", RepeaterUpgradePerk::SerialisedFields());
        // LinkedField reaches a member inside the Links block through _links, so the field is
        // listed like one of the record's own. The quoted names can differ from the members:
        // _unlockCharacterPlotPointAssetReference fills Links::unlockCharacterPlotPoint.
        Fields::Register<AbstractCharacterData, Engine::Asset>(
            "AbstractCharacterData",
            {Fields::Field("_rarity", &AbstractCharacterData::_rarity, ItemRarity::Epic),
             Fields::Field("_cardType", &AbstractCharacterData::_cardType),
             Fields::Field("_dataName", &AbstractCharacterData::_dataName),
             Fields::Field("_ownedByDefault", &AbstractCharacterData::_ownedByDefault),
             Fields::Field("_isSubscriptionProduct", &AbstractCharacterData::_isSubscriptionProduct),
             Fields::Field("_displayName", &AbstractCharacterData::_displayName),
             Fields::Field("_shortDisplayName", &AbstractCharacterData::_shortDisplayName),
             Fields::Field("_description", &AbstractCharacterData::_description),
             LinkedField("_costumes", &AbstractCharacterData::_links,
                         &AbstractCharacterData::Links::costumes),
             LinkedField("_unlockCharacterPlotPointAssetReference", &AbstractCharacterData::_links,
                         &AbstractCharacterData::Links::unlockCharacterPlotPoint),
             LinkedField("_upgradeCharacterSequenceDatas", &AbstractCharacterData::_links,
                         &AbstractCharacterData::Links::upgradeCharacterSequenceDatas),
             Fields::Field("_genericShardUnlockCost", &AbstractCharacterData::_genericShardUnlockCost),
             Fields::Field("_specialCharacter", &AbstractCharacterData::_specialCharacter,
                           SpecialCharacter::None),
             Fields::Field("_unlockSeason", &AbstractCharacterData::_unlockSeason),
             Fields::Field("_shardType", &AbstractCharacterData::_shardType, ShardData::RewardType::None),
             Fields::Field("_shardUpgradeCosts", &AbstractCharacterData::_shardUpgradeCosts)});
        // The business reference lives in the Links block of the abstract record but is registered
        // here, for CharacterData. Its weak companion, upgradeBusinessSeen, is run-time state and
        // is not registered.
        Fields::Register<CharacterData, AbstractCharacterData>(
            "CharacterData",
            {Fields::Field("businessInfluence", &CharacterData::businessInfluence, BusinessInfluence::One),
             LinkedField("_upgradeBusinessDataAssetReference", &CharacterData::_links,
                         &AbstractCharacterData::Links::upgradeBusinessData),
             Fields::Field("_upgradeBonuses", &CharacterData::_upgradeBonuses)});
        Fields::Register<RepeaterData, AbstractCharacterData>("RepeaterData",
                                                              RepeaterData::SerialisedFields());
        RegisterCostumeRecordTypes();
        RegisterShardDataType();
        using Moorfield::Services::AssetManagement::RegisterReferenceType;
        RegisterReferenceType<AssetReferenceCharacterData>("AssetReferenceCharacterData");
        RegisterReferenceType<AssetReferenceRepeaterData>("AssetReferenceRepeaterData");
        RegisterReferenceType<AssetReferenceShardData>("AssetReferenceShardData");
        RegisterReferenceType<AssetReferenceCostumeBonusData>("AssetReferenceCostumeBonusData");
        RegisterReferenceType<ResourcesReferenceCharacter>("ResourcesReferenceCharacter");
        Fields::Register<CharacterAssetReferenceDataList, Engine::Asset>(
            "CharacterAssetReferenceDataList", CharacterAssetReferenceDataList::ListFields());
        Fields::Register<CostumeAssetReferenceDataList, Engine::Asset>(
            "CostumeAssetReferenceDataList", CostumeAssetReferenceDataList::ListFields());
        Fields::Register<ShardsAssetReferenceDataList, Engine::Asset>(
            "ShardsAssetReferenceDataList", ShardsAssetReferenceDataList::ListFields());
        Fields::Register<CharacterDataSortedList, Engine::Asset>(
            "CharacterDataSortedList",
            {Fields::Field("_characterData", &CharacterDataSortedList::_characterData)});
        Fields::Register<CostumeDataSortedList, Engine::Asset>(
            "CostumeDataSortedList", {Fields::Field("_costumeData", &CostumeDataSortedList::_costumeData)});
        Fields::Register<ShardDataList, Engine::Asset>(
            "ShardDataList", {Fields::Field("_shardData", &ShardDataList::_shardData)});
        return true;
    }();
    (void)once;
}
