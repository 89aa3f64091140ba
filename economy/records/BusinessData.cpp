/*
 * Answers for a business's names, art, perks and formula results, and asks an installed lookup for
 * the player's own state of it. RegisterBusinessRecordTypes maps the record fields, and the asset
 * references sit in a Links object that both the accessors and PreloadRoutine read. The formula
 * methods put the business's numbers and variables into a named context and evaluate an equation
 * held by CoreConfigurationData; UpgradeCostRun does the same for many levels over one context.
 * The character and blueprint lists are resolved once and then served from a cache.
 */
#include "economy/records/BusinessData.h"

#include <algorithm>

#include "assets/records/AssetReferences.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "data/records/EconomyAssetLink.h"
#include "economy/records/CharacterData.h"
#include "economy/records/DynamicTradeData.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyVariable.h"
#include "economy/records/UpgradeCostRun.h"
#include "engine/Wiring.h"

using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
using Moorfield::Services::AssetManagement::AssetReferenceSprite;

// The asset references of a business, reached through _links. The fields are registered with
// LinkedField, which takes the _links member and then the member in here, so a reference added
// here also needs its entry in RegisterBusinessRecordTypes.
struct AbstractBusinessData::Links {
    std::vector<AssetReferenceCharacterData> associatedCharacters;
    AssetReferenceSprite iconSprite;
    AssetReferenceBlueprint businessBlueprint;
    std::vector<AssetReferenceBlueprint> flatBusinessBlueprints;
    Moorfield::Services::AssetManagement::AssetReferenceDataAsset unlockBusinessPlotPoint;
};

// Allocates Links at once, since the accessors and PreloadRoutine dereference _links without a
// null check.
AbstractBusinessData::AbstractBusinessData() : _links(std::make_shared<Links>()) {}
AbstractBusinessData::~AbstractBusinessData() = default;

std::string AbstractBusinessData::assetName() const {
    return std::string(DataListDetail::FileStem(name));
}

// --- skin --------------------------------------------------------------------------

std::shared_ptr<IBusinessSkin> AbstractBusinessData::EventSkinData(
    const std::shared_ptr<IBusinessSkin>& skin) const {
    // The game data gives the business itself when no event skin is mapped.
    return skin && skin.get() != static_cast<const IBusinessSkin*>(this) ? skin : nullptr;
}

// True only in TimeLimitedEvent and only for a skin that is neither null nor this business itself.
// Callers rely on this to dereference the skin without checking it again.
bool AbstractBusinessData::HasSkinData(const std::shared_ptr<IBusinessSkin>& skin,
                                       UserDataContent contentMode) const {
    return contentMode == UserDataContent::TimeLimitedEvent && EventSkinData(skin);
}

std::string AbstractBusinessData::displayName() const {
    return _displayName.GetLocalized();
}

AbstractBusinessData::LocalizableString AbstractBusinessData::localizableDisplayName() const {
    return _displayName;
}

std::string AbstractBusinessData::fullName() const {
    return _fullName.GetLocalized();
}

std::string AbstractBusinessData::displayName(const std::shared_ptr<IBusinessSkin>& skin,
                                              UserDataContent contentMode) const {
    return HasSkinData(skin, contentMode) ? skin->displayName() : displayName();
}

// Takes no content mode, so unlike displayName(skin, contentMode) it uses a mapped event skin's
// name in every mode.
AbstractBusinessData::LocalizableString AbstractBusinessData::localizableDisplayName(
    const std::shared_ptr<IBusinessSkin>& skin) const {
    const std::shared_ptr<IBusinessSkin> eventSkin = EventSkinData(skin);
    return eventSkin ? eventSkin->localizableDisplayName() : _displayName;
}

std::string AbstractBusinessData::fullName(const std::shared_ptr<IBusinessSkin>& skin,
                                           UserDataContent contentMode) const {
    return HasSkinData(skin, contentMode) ? skin->fullName() : fullName();
}

AbstractBusinessData::LocalizableString AbstractBusinessData::localizableFullName(
    const std::shared_ptr<IBusinessSkin>& skin, UserDataContent contentMode) const {
    return HasSkinData(skin, contentMode) ? skin->localizableDisplayName() : _fullName;
}

std::string AbstractBusinessData::GetDisplayName(const std::shared_ptr<IBusinessSkin>& skin) const {
    return skin ? skin->displayName() : _fullName.GetLocalized();
}

// Passing the business itself as the skin gives its own icon. Null gives no icon; there is no
// fallback to this business.
std::shared_ptr<Engine::Sprite> AbstractBusinessData::GetDisplayIcon(
    const std::shared_ptr<IBusinessSkin>& skin) const {
    return skin ? skin->iconSprite() : nullptr;
}

std::shared_ptr<Engine::Sprite> AbstractBusinessData::iconSprite() const {
    return _links->iconSprite.asset();
}

std::shared_ptr<Engine::Blueprint> AbstractBusinessData::businessBlueprint() const {
    return _links->businessBlueprint.asset();
}

// Resolves the references on the first call and keeps the results, one entry per reference in the
// same order, so an index into the list is also an index into the references. Later calls return
// the cached list without asking the references again.
std::vector<std::shared_ptr<Engine::Blueprint>> AbstractBusinessData::flatBusinessBlueprints() {
    // Covers both a filled cache and a business without flat blueprints; in the second case the
    // returned cache is simply empty.
    if (!_flatBusinessBlueprintsCache.empty() || _links->flatBusinessBlueprints.empty())
        return _flatBusinessBlueprintsCache;
    for (AssetReferenceBlueprint& reference : _links->flatBusinessBlueprints)
        _flatBusinessBlueprintsCache.push_back(reference.asset());
    return _flatBusinessBlueprintsCache;
}

// Goes through flatBusinessBlueprints, so asking this question can already fill the cache.
bool AbstractBusinessData::hasFlatBusinessBlueprints() {
    return !flatBusinessBlueprints().empty();
}

// An index outside the list is pulled to the nearest end instead of failing: with 3 blueprints,
// index 5 gives the one at 2 and index -1 the one at 0. The result is null when there is no skin
// or the skin has no blueprints.
std::shared_ptr<Engine::Blueprint> AbstractBusinessData::GetFlatBusinessBlueprint(
    const std::shared_ptr<IBusinessSkin>& skin, int32_t index) {
    if (!skin)
        return nullptr;
    const std::vector<std::shared_ptr<Engine::Blueprint>> blueprints = skin->flatBusinessBlueprints();
    // Must come before the clamp: for an empty list `last` would be -1, and std::clamp is
    // undefined when its upper bound is below its lower one.
    if (blueprints.empty())
        return nullptr;
    const int32_t last = static_cast<int32_t>(blueprints.size()) - 1;
    return blueprints[static_cast<size_t>(std::clamp(index, 0, last))];
}

// Resolves the references once. One whose asset is null at that first call is left out for good,
// so call this after the preload; positions in the result need not match those of the references.
// The returned reference stays valid only as long as this business.
const std::vector<std::shared_ptr<CharacterData>>& AbstractBusinessData::associatedCharacters() {
    // A separate flag rather than a test for an empty list, so a business without characters is
    // not searched again on each call.
    if (!_charactersRead) {
        _charactersRead = true;
        for (AssetReferenceCharacterData& reference : _links->associatedCharacters)
            if (auto character = reference.asset())
                _associatedCharacters.push_back(character);
    }
    return _associatedCharacters;
}

// The pointers refer to the elements of _upgradeBonuses itself, in level order. They must not be
// kept past this business or past a change to that list.
std::vector<const IUpgradePerk*> AbstractBusinessData::upgradeBonuses() const {
    std::vector<const IUpgradePerk*> perks;
    perks.reserve(_upgradeBonuses.size());
    for (const UpgradePerk& perk : _upgradeBonuses)
        perks.push_back(&perk);
    return perks;
}

// Levels count from 1 while the list counts from 0: with 5 bonuses, level 3 reads entry 2, and
// levels 0 and 6 are answered with false before any access.
bool AbstractBusinessData::HasUpgradePerkAtLevel(UpgradePerkType type, int32_t level) {
    const std::vector<const IUpgradePerk*> bonuses = upgradeBonuses();
    if (level < 1 || static_cast<size_t>(level) > bonuses.size())
        return false;
    switch (type) {
        case UpgradePerkType::Payout:
        case UpgradePerkType::TimerReduction:
        case UpgradePerkType::Discount:
        case UpgradePerkType::TapPower:
            // A multiplier of exactly 1 changes nothing, so it does not count as a perk.
            return bonuses[static_cast<size_t>(level) - 1]->GetMultiplier(type) > 1.0;
        default:
            return false;
    }
}

// --- the player's business ---------------------------------------------------------

namespace {
// Returns the slot by reference, so SetPlayerBusinessLookup assigns into the same object that
// FindPlayerBusiness reads. The struct named in the template arguments is only a tag that keeps
// this slot's type apart from others.
AbstractBusinessData::PlayerBusinessLookup& InstalledPlayerBusinessLookup() {
    return Engine::Wired<AbstractBusinessData::PlayerBusinessLookup,
                         struct AbstractBusinessDataPlayerBusinessLookupTable>("economy");
}
}  // namespace

void AbstractBusinessData::SetPlayerBusinessLookup(PlayerBusinessLookup lookup) {
    InstalledPlayerBusinessLookup() = std::move(lookup);
}

// With no lookup installed the answer is a default PlayerBusiness, so callers get a value to test
// and need no check of their own.
AbstractBusinessData::PlayerBusiness AbstractBusinessData::FindPlayerBusiness(
    const AbstractBusinessData& data) {
    const PlayerBusinessLookup& lookup = InstalledPlayerBusinessLookup();
    return lookup ? lookup(data) : PlayerBusiness{};
}

// --- progress data -----------------------------------------------------------------

bool AbstractBusinessData::CanAwardCard() const {
    return FindPlayerBusiness(*this).purchased;
}

// An explicit _cardType wins; without one the asset's file stem is the type, so renaming such an
// asset changes the result. GetDataName follows the same rule with _dataName.
std::string AbstractBusinessData::GetLegacyCardType() const {
    return _cardType.empty() ? assetName() : _cardType;
}

std::string AbstractBusinessData::GetDataName() const {
    return _dataName.empty() ? assetName() : _dataName;
}

// --- formulas ----------------------------------------------------------------------

namespace {

// An unset variable counts as 0, which lets the formulas pass optional bonuses and discounts
// without checking them.
double ValueOf(const std::shared_ptr<EconomyVariable>& variable) {
    return variable ? variable->Evaluate() : 0.0;
}

// The configuration's equation evaluated with the context; 0 when the
// configuration or the equation is missing.
double EvaluateCore(const CoreConfigurationData* configuration,
                    const EconomyEquationField CoreConfigurationData::*field,
                    const EconomyContextValues& context) {
    // The member pointer selects the equation, so upgrade cost, payout and timer share this one
    // check. A caller cannot tell a missing equation from one that evaluates to 0.
    if (configuration == nullptr || !(configuration->*field).isSet())
        return 0.0;
    return (configuration->*field).Evaluate(context, false);
}

// The context of the price of a customer level; `discount` is the value of the
// business's own discount variable.
EconomyContextValues UpgradeCostContext(const AbstractBusinessData& data, int32_t level, int32_t offset,
                                        double discount, double multiplier) {
    // The keys are the names under which the equation finds its values, so they have to match the
    // formula text. UpgradeCostRun::Begin also fetches "level" and "offset" with at(), which
    // throws if either is gone.
    return {{"level", level},
            {"offset", offset},
            {"BaseUpgradeCost", data.baseUpgradeCost()},
            {"RampingCoefficient", data.rampingCoefficient()},
            {"UpgradeDiscount", discount},
            {"multiplier", multiplier}};
}

}  // namespace

// Builds a fresh context and evaluates the discount variable on each call, even when the
// configuration is null. For many levels in a row, UpgradeCostRun does that part once.
double AbstractBusinessData::GetUpgradeCost(const CoreConfigurationData* configuration, int32_t level,
                                            int32_t offset, double multiplier) const {
    return EvaluateCore(configuration, &CoreConfigurationData::businessUpgradeCost,
                        UpgradeCostContext(*this, level, offset, ValueOf(_baseUpgradeDiscount), multiplier));
}

// Evaluates nothing yet; the first Price call triggers Begin, so a run that is never asked for a
// price costs no formula work.
UpgradeCostRun::UpgradeCostRun(const AbstractBusinessData& data, const CoreConfigurationData* configuration,
                               double multiplier)
    : _data(data), _configuration(configuration), _multiplier(multiplier) {}

UpgradeCostRun::~UpgradeCostRun() = default;

// Prepares the run once. The flag is set before the early return below, so a missing configuration
// or equation is not looked up again by each Price call.
void UpgradeCostRun::Begin() {
    _begun = true;
    // As GetUpgradeCost does for each level: the discount first, then the
    // formula's own pass (which may read the same variable again).
    _context = UpgradeCostContext(_data, 0, 0, ValueOf(_data.baseUpgradeDiscount()), _multiplier);
    // These point at the values inside _context, which is why they are taken only after it has
    // been assigned. Assigning it again or removing either key would leave them dangling.
    _level = &_context.at("level");
    _offset = &_context.at("offset");
    // Leaves _series null, which Price turns into 0, the same answer GetUpgradeCost gives in this
    // case.
    if (_configuration == nullptr || !_configuration->businessUpgradeCost.isSet())
        return;
    _series = std::make_unique<EconomyEquation::Series>(*_configuration->businessUpgradeCost.equation(),
                                                        _context, false);
}

// Gives the price of one level by overwriting the two values in the shared context and evaluating
// the series again. Going from Price(5, 0) to Price(5, 1) changes only the offset number. The
// discount passed in as UpgradeDiscount stays as Begin read it, so start a new run after it
// changes.
double UpgradeCostRun::Price(int32_t level, int32_t offset) {
    if (!_begun) [[unlikely]]
        Begin();
    if (!_series)
        return 0.0;
    *_level = level;
    *_offset = offset;
    return _series->Evaluate();
}

// Passes the level, the base payout and the current value of the bonus variable to the configured
// formula. A business without a bonus variable passes 0 as BaseBonus.
double BusinessData::GetPayout(const CoreConfigurationData* configuration, int32_t level,
                               double multiplier) const {
    return EvaluateCore(configuration, &CoreConfigurationData::businessPayout,
                        {{"level", level},
                         {"BasePayout", _basePayout},
                         {"BaseBonus", ValueOf(_basePayoutBonus)},
                         {"multiplier", multiplier}});
}

// The level is accepted but not passed to the formula, so a level can affect the duration only
// through the multiplier the caller supplies.
double BusinessData::GetTimerDuration(const CoreConfigurationData* configuration, int32_t /*level*/,
                                      double multiplier) const {
    return EvaluateCore(configuration, &CoreConfigurationData::businessTimer,
                        {{"BaseTimerDuration", _baseTimerDuration},
                         {"BaseTimerReduction", ValueOf(_baseTimerReduction)},
                         {"multiplier", multiplier}});
}

EconomyEquation* BusinessData::GetTimerEquation(const CoreConfigurationData* configuration) {
    return configuration ? configuration->businessTimer.equation() : nullptr;
}

EconomyEquation* BusinessData::GetPayoutEquation(const CoreConfigurationData* configuration) {
    return configuration ? configuration->businessPayout.equation() : nullptr;
}

std::shared_ptr<Engine::Asset> BusinessData::unlockBusinessPlotPoint() const {
    return _links->unlockBusinessPlotPoint.asset();
}

// Null has two meanings here: with a warning, the player's data is not loaded and a later call may
// succeed; without one, the lookup found no provider for this business.
IEconomyBindingProvider* BusinessData::GetEconomyBindingProvider() {
    const PlayerBusiness business = FindPlayerBusiness(*this);
    if (!business.playerLoaded) {
        DEBUG_LOG_WARNING("BusinessData.GetEconomyBindingProvider: UserData is not ready yet");
        return nullptr;
    }
    return business.provider;
}

// --- preloading --------------------------------------------------------------------

void BusinessData::Preload(std::function<void()> onDone) {
    (void)Preload([onDone = std::move(onDone)](BusinessData&) {
        // The wrapper lambda is never an empty function, so PreloadRoutine's own check cannot
        // catch an empty onDone and it has to be tested here. Its BusinessData& parameter is what
        // selects the other Preload overload rather than this one again.
        if (onDone)
            onDone();
    });
}

// Wraps the routine in a task and starts it at once; the handle is the caller's means to follow
// the load. The void overload discards it.
Engine::RoutineHandle BusinessData::Preload(std::function<void(BusinessData&)> onDone) {
    auto task = Moorfield::Core::TaskManager::CreateTask(PreloadRoutine(std::move(onDone)));
    return task->Start();
}

// Yields one load after another: characters, flat blueprints, icon, then the main blueprint. The
// unlock plot point is not among them. The business must be owned by a shared_ptr, because
// shared_from_this throws otherwise. onDone is taken by value so that it lives in the coroutine
// frame across the yields.
Engine::Routine BusinessData::PreloadRoutine(std::function<void(BusinessData&)> onDone) {
    // Keeps the asset alive while its loads run.
    const auto self = std::static_pointer_cast<BusinessData>(shared_from_this());
    // An unset reference has nothing to load (the business has no such art).
    for (AssetReferenceCharacterData& reference : _links->associatedCharacters) {
        if (!reference.IsAssetPathAssigned())
            continue;
        Engine::Routine load = reference.LoadAsyncRoutine(nullptr);
        co_yield std::move(load);
    }
    for (AssetReferenceBlueprint& reference : _links->flatBusinessBlueprints) {
        if (!reference.IsAssetPathAssigned())
            continue;
        Engine::Routine load = reference.LoadAsyncRoutine(nullptr);
        co_yield std::move(load);
    }
    if (_links->iconSprite.IsAssetPathAssigned()) {
        Engine::Routine load = _links->iconSprite.LoadAsyncRoutine(nullptr);
        co_yield std::move(load);
    }
    if (_links->businessBlueprint.IsAssetPathAssigned()) {
        Engine::Routine load = _links->businessBlueprint.LoadAsyncRoutine(nullptr);
        co_yield std::move(load);
    }
    // Reached only after the last load has been yielded, and also when no reference was assigned,
    // so a business without art still reports back.
    if (onDone)
        onDone(*self);
}

// --- registration ------------------------------------------------------------------

namespace {

using Engine::FieldDescription;
using Engine::FieldKind;
using Engine::Json;

// A field naming another asset of the bundle (an economy variable, an unlock action).
template <class T, class A>
FieldDescription AssetLinkField(std::string name, std::shared_ptr<A> T::*member) {
    // Builds the description by hand: write turns the pointer into a link, and read resolves the
    // link back into the member. The member pointer is captured by value, so the description does
    // not depend on any one record.
    FieldDescription d;
    d.name = std::move(name);
    d.kind = FieldKind::Reference;
    d.defaultValue = nullptr;
    d.write = [member](const Engine::Record& record) {
        return EconomyAssetLinkDetail::WriteLink((static_cast<const T&>(record).*member).get());
    };
    d.read = [member](Engine::Record& record, const Json& json, bool) {
        std::shared_ptr<A>& slot = static_cast<T&>(record).*member;
        // The callback writes through a reference into the record, so the record must stay alive
        // and in place until ReadLink has called it.
        return EconomyAssetLinkDetail::ReadLink(json, [&slot](std::shared_ptr<Engine::Asset> asset) {
            // An asset of another type than A fails the cast and leaves the slot null rather than
            // holding a wrong pointer.
            slot = std::dynamic_pointer_cast<A>(asset);
        });
    };
    return d;
}

template <class T, class A>
FieldDescription AssetLinkListField(std::string name, std::vector<std::shared_ptr<A>> T::*member) {
    FieldDescription d;
    d.name = std::move(name);
    d.kind = FieldKind::List;
    d.defaultValue = Json::array();
    d.write = [member](const Engine::Record& record) {
        Json out = Json::array();
        // Null entries are handed to WriteLink too and not skipped, so each link keeps its
        // position in the array.
        for (const std::shared_ptr<A>& asset : static_cast<const T&>(record).*member)
            out.push_back(EconomyAssetLinkDetail::WriteLink(asset.get()));
        return out;
    };
    d.read = [member](Engine::Record& record, const Json& json, bool) {
        // Anything but an array is refused before the list is touched, so the old entries stay.
        if (!json.is_array())
            return false;
        std::vector<std::shared_ptr<A>>& list = static_cast<T&>(record).*member;
        // The list gets its full size before any link is read, so each asset lands at its own
        // index whatever order the callbacks come in. With three links whose second is of the
        // wrong type, the result is first, null, third.
        list.assign(json.size(), nullptr);
        for (size_t i = 0; i < json.size(); ++i)
            EconomyAssetLinkDetail::ReadLink(json[i], [&list, i](std::shared_ptr<Engine::Asset> asset) {
                // Guards against a list that has become shorter by the time the callback runs.
                if (i < list.size())
                    list[i] = std::dynamic_pointer_cast<A>(asset);
            });
        return true;
    };
    return d;
}

// Building offsets as {"x", "y", "z"} objects.
FieldDescription OffsetsField() {
    return RenovationOffsetsField(&AbstractBusinessData::_businessRenovationOffsets);
}

}  // namespace

// Initialising the static runs the lambda on the first call only, so any code that needs these
// types may call this freely.
void RegisterBusinessRecordTypes() {
    static const bool once = [] {
        using Engine::Fields;
        using Data = AbstractBusinessData;
        Engine::RegisterBuiltInAssetTypes();
        RegisterUpgradePerkTypes();
        RegisterUnlockActionTypes();
        // The strings name the fields in the record data and are separate from the C++ members:
        // renaming a member is harmless, renaming a string stops existing data from matching.
        // LinkedField entries go through _links into Links, and the AssetLinkField entry holds a
        // pointer to another asset.
        Fields::Register<AbstractBusinessData, Engine::Asset>(
            "AbstractBusinessData",
            {Fields::Field("_displayName", &Data::_displayName), Fields::Field("_fullName", &Data::_fullName),
             Fields::Field("_businessRarity", &Data::_businessRarity, ItemRarity::None),
             Fields::Field("_isTopBusiness", &Data::_isTopBusiness),
             LinkedField("_associatedCharactersAssetReference", &Data::_links,
                         &Data::Links::associatedCharacters),
             Fields::Field("_buyingCost", &Data::_buyingCost),
             Fields::Field("_isPurchasedByDefault", &Data::_isPurchasedByDefault),
             LinkedField("_iconSpriteAssetReference", &Data::_links, &Data::Links::iconSprite),
             LinkedField("_businessBlueprintAssetReference", &Data::_links, &Data::Links::businessBlueprint),
             LinkedField("_flatBusinessBlueprintsAssetReference", &Data::_links,
                         &Data::Links::flatBusinessBlueprints),
             Fields::Field("_upgradeBonuses", &Data::_upgradeBonuses),
             Fields::Field("_renovationScale", &Data::_renovationScale, 1.0f), OffsetsField(),
             Fields::Field("_baseUpgradeCost", &Data::_baseUpgradeCost),
             Fields::Field("_rampingCoefficient", &Data::_rampingCoefficient),
             AssetLinkField("_baseUpgradeDiscount", &Data::_baseUpgradeDiscount),
             Fields::Field("_cardType", &Data::_cardType), Fields::Field("_dataName", &Data::_dataName)});
        // Names AbstractBusinessData as its base, so only the fields BusinessData adds are listed.
        // The plot point reference is stored in the base's Links but registered here.
        Fields::Register<BusinessData, AbstractBusinessData>(
            "BusinessData", {Fields::Field("_basePayout", &BusinessData::_basePayout),
                             AssetLinkField("_basePayoutBonus", &BusinessData::_basePayoutBonus),
                             Fields::Field("_baseTimerDuration", &BusinessData::_baseTimerDuration),
                             AssetLinkField("_baseTimerReduction", &BusinessData::_baseTimerReduction),
                             LinkedField("_unlockBusinessPlotPointAssetReference", &Data::_links,
                                         &Data::Links::unlockBusinessPlotPoint),
                             Fields::Field("_businessOffSeasonUpgradeDialog",
                                           &BusinessData::_businessOffSeasonUpgradeDialog)});
        // The unlock actions are links to other assets, so an entry can be null and must be
        // checked before use.
        Fields::Register<BusinessData::Breakpoint>(
            "BusinessData.Breakpoint",
            {Fields::Field("_id", &BusinessData::Breakpoint::_id),
             Fields::Field("level", &BusinessData::Breakpoint::level),
             AssetLinkListField("_unlockActions", &BusinessData::Breakpoint::_unlockActions)});
        RegisterDynamicTradeDataType();
        Fields::Register<BusinessAssetReferenceDataList, Engine::Asset>(
            "BusinessAssetReferenceDataList", BusinessAssetReferenceDataList::ListFields());
        Fields::Register<BusinessDataSortedList, Engine::Asset>(
            "BusinessDataSortedList",
            {Fields::Field("_businessData", &BusinessDataSortedList::_businessData)});
        return true;
    }();
    (void)once;
}

// Writes one object per offset in list order, the form ReadRenovationOffsets takes back: the
// offset (1, 0, 2) becomes x 1, y 0, z 2.
Engine::Json WriteRenovationOffsets(const std::vector<Engine::Vector3>& offsets) {
    Engine::Json out = Engine::Json::array();
    for (const Engine::Vector3& v : offsets)
        out.push_back({{"x", v.x}, {"y", v.y}, {"z", v.z}});
    return out;
}

// Replaces the offsets with those in the array. False for a non-array leaves them as they were,
// but false for a bad item comes after the clear: an object followed by a number leaves just the
// first offset in the list.
bool ReadRenovationOffsets(const Engine::Json& json, std::vector<Engine::Vector3>& offsets) {
    if (!json.is_array())
        return false;
    offsets.clear();
    for (const Engine::Json& item : json) {
        if (!item.is_object())
            return false;
        // A missing or non-numeric coordinate reads as 0 and is no error, so an object holding
        // only x = 2 gives (2, 0, 0).
        const auto coordinate = [&item](const char* key) {
            const auto it = item.find(key);
            return it != item.end() && it->is_number() ? it->get<float>() : 0.0f;
        };
        offsets.push_back({coordinate("x"), coordinate("y"), coordinate("z")});
    }
    return true;
}
