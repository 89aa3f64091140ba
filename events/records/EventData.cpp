/*
 * Gives events their content at run time: assets sit behind references that are resolved when an
 * accessor is called, and null stands for a reference that has no path. A scheduled event joins
 * balance data and a skin, which know nothing of each other, through the index mappings it
 * carries. EventSkinUtils turns those mappings into pairs of objects and checks each balance index
 * first, while the milestone look-ups go from milestone to scene index to plot point. The
 * registration at the end describes the records to the field registry, including the fields hidden
 * in the link blocks.
 */
#include "events/records/EventData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/DataLists.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/EventUISettings.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "events/records/EventBadgeData.h"
#include "events/records/SkinData.h"
#include "goals/records/SeasonData.h"

using Moorfield::Core::Debug;
using Moorfield::Services::AssetManagement::AssetReferenceDataAsset;
using Moorfield::Services::AssetManagement::LoadedAsset;
using Moorfield::Services::AssetManagement::RegisterReferenceType;

namespace {

// A milestone settings reference, for the scheduled event's rewards.
class AssetReferenceEventMilestoneSettings
    : public Moorfield::Services::AssetManagement::AssetReference<EventMilestoneSettings> {
public:
    using Moorfield::Services::AssetManagement::AssetReference<EventMilestoneSettings>::AssetReference;
    // The using-declaration does not inherit a default constructor, and the link block of
    // ScheduledEventData is built without arguments.
    AssetReferenceEventMilestoneSettings() = default;
};
// The reference that EventManagerData keeps in its link block. It is a type of its own so that it
// can be registered under its own name.
class AssetReferenceScheduledEventData
    : public Moorfield::Services::AssetManagement::AssetReference<ScheduledEventData> {
public:
    using Moorfield::Services::AssetManagement::AssetReference<ScheduledEventData>::AssetReference;
    AssetReferenceScheduledEventData() = default;
};

// A reference with no path names nothing: no load is tried.
template <class R>
auto EventAsset(const R& reference) -> decltype(LoadedAsset(reference)) {
    // The null branch takes the type of the LoadedAsset branch, so callers get an empty shared
    // pointer of the right class and need one null check for both cases.
    return reference.IsAssetPathAssigned() ? LoadedAsset(reference) : nullptr;
}
template <class T>
std::shared_ptr<T> EventAssetAs(const AssetReferenceDataAsset& reference) {
    // An asset of another class gives null, just as an unassigned reference does; the caller
    // cannot tell the two apart.
    return std::dynamic_pointer_cast<T>(EventAsset(reference));
}

// The floor of rate × amount, at most the cap; an amount, rate or cap that
// gives no number, or a negative result, converts to nothing (logged).
double ConvertLiquor(double rate, double cap, double eventLiquor, const std::string& owner) {
    // Rounding goes down, so fractions are lost: rate 0.5 and amount 1501 give 750.5, which
    // becomes 750.
    const double converted = std::floor(rate * eventLiquor);
    // NaN has to be caught before the clamp. Comparisons with NaN are false, so
    // std::min(converted, cap) with a NaN cap would return the converted amount and the cap would
    // be lost. The floor also turns a small negative product such as -0.2 into -1, which is
    // rejected here.
    if (std::isnan(converted) || std::isnan(cap) || converted < 0) {
        Debug::LogError(owner + ": cannot convert " + std::to_string(eventLiquor) +
                        " event liquor at the rate " + std::to_string(rate) + "; it converts to 0.");
        return 0;
    }
    // With a cap of 1000, 750 stays 750 and 1250 becomes 1000; an infinite product also ends at
    // the cap. A negative cap gives 0, without a log entry.
    return std::max(0.0, std::min(converted, cap));
}

// Shared ending of the two messages about a plot point that was not found.
const char* const kPlotPointAdvice = ". Check Associated Plotpoint in backend Milestone settings";

}  // namespace

// --- EventCommonData, EventCommonUISettings --------------------------------------

std::shared_ptr<EventUISettings> EventCommonData::uiSettings() const {
    // This accessor and those below it resolve their reference at each call and store nothing in
    // the record, so a caller that needs the asset for longer should keep the returned pointer.
    return EventAsset(_uiSettings);
}
std::shared_ptr<EventCommonLocalizationSettings> EventCommonData::localizationSettings() const {
    return EventAsset(_localizationSettings);
}
std::shared_ptr<Engine::Blueprint> EventCommonData::eventLoadingDialog() const {
    return EventAsset(_eventLoadingDialog);
}

// The dialogs and buttons are independent of each other: one may be null while the rest are
// assigned, so each result needs its own check.
std::shared_ptr<Engine::Blueprint> EventCommonUISettings::eventStartDialog() const {
    return EventAsset(_eventStartDialog);
}
std::shared_ptr<Engine::Blueprint> EventCommonUISettings::eventInfoDialog() const {
    return EventAsset(_eventInfoDialog);
}
std::shared_ptr<Engine::Blueprint> EventCommonUISettings::eventCompleteDialog() const {
    return EventAsset(_eventCompleteDialog);
}
std::shared_ptr<Engine::Blueprint> EventCommonUISettings::eventLeaveDialog() const {
    return EventAsset(_eventLeaveDialog);
}
std::shared_ptr<Engine::Blueprint> EventCommonUISettings::eventEnterButton() const {
    return EventAsset(_eventEnterButton);
}
std::shared_ptr<Engine::Blueprint> EventCommonUISettings::eventCompleteButton() const {
    return EventAsset(_eventCompleteButton);
}
std::shared_ptr<Engine::Blueprint> EventCommonUISettings::eventLeaveButton() const {
    return EventAsset(_eventLeaveButton);
}

// --- EventData ---------------------------------------------------------------------

Engine::DateTime EventData::startDate() const {
    // The text is day first: "05/06/2017 00:00:00" is the fifth of June, not the sixth of May.
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    // Catches a character after the seconds. When there is one, sscanf counts seven conversions
    // instead of six and the text is refused.
    char rest = 0;
    // The widths in the format are only upper limits, so sscanf alone would also take "6/6/2017
    // 00:00:00". That text has 17 characters, and the length test below turns it down.
    const int read = std::sscanf(_startDate.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &day, &month, &year, &hour,
                                 &minute, &second, &rest);
    // Exactly "dd/MM/yyyy HH:mm:ss": two-digit fields, nothing after the seconds.
    if (read != 6 || _startDate.size() != 19)
        return Engine::DateTime::MinValue();
    // The fields may have the right shape and still name no real date, such as day 31 of month 2.
    // An exception from the constructor then ends in the same MinValue as a text that does not
    // parse, so callers have one failure value to test.
    try {
        return Engine::DateTime(year, month, day, hour, minute, second, Engine::DateTimeKind::Utc);
    } catch (const std::exception&) {
        return Engine::DateTime::MinValue();
    }
}

// These accessors return the plain asset class; a caller that needs the concrete type casts the
// result itself and must allow for null.
std::shared_ptr<Engine::Asset> EventData::businesses() const {
    return EventAsset(_businesses);
}
std::shared_ptr<Engine::Asset> EventData::characters() const {
    return EventAsset(_characters);
}
std::shared_ptr<Engine::Asset> EventData::seasons() const {
    return EventAsset(_seasons);
}
std::shared_ptr<Engine::Asset> EventData::mapConfiguration() const {
    return EventAsset(_mapConfiguration);
}
std::shared_ptr<Engine::Asset> EventData::economy() const {
    return EventAsset(_economy);
}
std::shared_ptr<Engine::Asset> EventData::promoConfiguration() const {
    return EventAsset(_promoConfiguration);
}
std::shared_ptr<Engine::Asset> EventData::globalPromoConfiguration() const {
    return EventAsset(_globalPromoConfiguration);
}
// The stored reference is to a general data asset, so the class is checked here at run time. A
// reference set to the wrong kind of asset shows up as null, not as an error.
std::shared_ptr<EventMilestoneSettings> EventData::milestoneSettings() const {
    return EventAssetAs<EventMilestoneSettings>(_milestoneSettings);
}
std::shared_ptr<EventThemeSettings> EventData::themeSettings() const {
    return EventAssetAs<EventThemeSettings>(_themeSettings);
}
std::shared_ptr<EventLocalizationSettings> EventData::localizationSettings() const {
    return EventAssetAs<EventLocalizationSettings>(_localizationSettings);
}
std::shared_ptr<EventUISettings> EventData::uiSettings() const {
    return EventAssetAs<EventUISettings>(_uiSettings);
}
std::shared_ptr<Engine::Asset> EventData::adBonusData() const {
    return EventAsset(_adBonusData);
}

// With duplicate entries for a currency the first one wins. The pointer leads into this record's
// own list, so it must not outlive the record or a change to that list.
const EventData::AltCurrencyData* EventData::GetAlternativeCurrency(UserDataCurrency currency) const {
    for (const AltCurrencyData& entry : _altCurrencies)
        if (entry.currency() == currency)
            return &entry;
    return nullptr;
}
// An entry with an empty name still gives a value; only a missing entry gives none.
std::optional<std::string> EventData::GetLocalizaedAltCurrencyName(UserDataCurrency currency) const {
    if (const AltCurrencyData* entry = GetAlternativeCurrency(currency))
        return entry->name();
    return std::nullopt;
}
// The asset's name goes along only to identify the record in the log when the conversion fails.
double EventData::ConvertEventLiquorToPermanentLiquor(double eventLiquor) const {
    return ConvertLiquor(_liquorConversionRate, _liquorConversionMax, eventLiquor, "EventData " + name);
}

// --- DateStringAttribute -----------------------------------------------------------

DateStringAttribute::DateStringAttribute(std::string format)
    : _parseFormat(format),
      _printFormat(DATE_STRING_PRETTY),
      _stringFormat(DATE_STRING_FORMAT),
      _tooltipText("Expected format is " + format) {}

// Delegates to the one-argument constructor, which sets the formats and the tooltip, and then
// changes only the flag. The longer overloads build on this one in the same way.
DateStringAttribute::DateStringAttribute(std::string format, bool enforceFutureDate)
    : DateStringAttribute(std::move(format)) {
    _enforceFutureDate = enforceFutureDate;
}

DateStringAttribute::DateStringAttribute(std::string format, bool enforceFutureDate,
                                         Engine::DateTimeKind kind)
    : DateStringAttribute(std::move(format), enforceFutureDate) {
    // The style has to agree with the kind: Utc goes with AssumeUniversal and Local with
    // AssumeLocal. Any other kind leaves the style at its default.
    _kind = kind;
    if (kind == Engine::DateTimeKind::Utc)
        _style = DateTimeStyles::AssumeUniversal;
    else if (kind == Engine::DateTimeKind::Local)
        _style = DateTimeStyles::AssumeLocal;
}

// Print format first, parse format second: both are strings, so swapped arguments would compile
// unnoticed. The tooltip names the parse format, since that is the one passed down the chain.
DateStringAttribute::DateStringAttribute(std::string printFormat, std::string parseFormat,
                                         bool enforceFutureDate, Engine::DateTimeKind kind)
    : DateStringAttribute(std::move(parseFormat), enforceFutureDate, kind) {
    // Assigned in the body because a delegating constructor cannot initialise members itself. It
    // replaces the pretty format that the first constructor put in.
    _printFormat = std::move(printFormat);
}

// --- ScheduledEventData, EventManagerData ------------------------------------------

struct EventManagerData::Links {
    // The stored reference, used only while no event is held.
    AssetReferenceScheduledEventData scheduledEvent;
    // An event handed over at run time; it takes precedence over the reference and is not among
    // the registered fields.
    std::shared_ptr<ScheduledEventData> held;
};

// The three parts of a scheduled event. The block is defined here, after the reference classes
// that this source file keeps to itself.
struct ScheduledEventData::Links {
    AssetReferenceEventMilestoneSettings rewards;
    AssetReferenceEventBalanceData balance;
    AssetReferenceEventSkin skin;
};

// make_shared needs the complete Links, so the constructor has to stand below its definition. The
// block exists from here on, which is why the accessors use _links without a null check.
EventManagerData::EventManagerData() : _links(std::make_shared<Links>()) {}
EventManagerData::~EventManagerData() = default;

std::shared_ptr<ScheduledEventData> EventManagerData::scheduledEvent() {
    // A held event is returned as it is, and the reference is then not looked at.
    if (_links->held != nullptr)
        return _links->held;
    return EventAsset(_links->scheduledEvent);
}
// Passing null drops the held event, and scheduledEvent() goes back to the reference.
void EventManagerData::SetScheduledEvent(std::shared_ptr<ScheduledEventData> event) {
    _links->held = std::move(event);
}

ScheduledEventData::ScheduledEventData() : _links(std::make_shared<Links>()) {}
ScheduledEventData::~ScheduledEventData() = default;

// The id is derived from the asset's name and is not a field of its own, so renaming the asset can
// change the event's id.
std::string ScheduledEventData::eventID() const {
    return std::string(DataListDetail::FileStem(name));
}
// Goes through the skin's story, so the skin is resolved at each call. Without a skin the name is
// that of an empty story.
std::optional<std::string> ScheduledEventData::displayName() {
    return GetStory().displayName();
}
std::shared_ptr<EventBalanceData> ScheduledEventData::balance() {
    return EventAsset(_links->balance);
}
// Reads the path from the reference without loading the asset. The string belongs to the link
// block, so copy it if it must outlive the event.
const std::string& ScheduledEventData::balanceAssetPath() const {
    return _links->balance.path();
}
std::shared_ptr<EventSkin> ScheduledEventData::skin() {
    return EventAsset(_links->skin);
}
const std::string& ScheduledEventData::skinAssetPath() const {
    return _links->skin.path();
}
// Like the path, this comes from the reference itself, so it can be asked before the skin is
// loaded.
const std::string& ScheduledEventData::skinBundle() const {
    return _links->skin.bundleToCheck;
}
std::shared_ptr<EventMilestoneSettings> ScheduledEventData::rewards() {
    return EventAsset(_links->rewards);
}

// Returns a story by value, so changing the result does not touch the skin. A missing skin gives
// an empty story, which lets callers search its plot point list without a null check.
EventSkin::Story ScheduledEventData::GetStory() {
    const std::shared_ptr<EventSkin> eventSkin = skin();
    return eventSkin != nullptr ? eventSkin->GetStoryAtIndex(mappings.story) : EventSkin::Story{};
}

namespace {

// The story scene index of a milestone: NULL_MAPPING when it has none or the
// index lies outside the list (logged).
int32_t SceneIndexOf(const ScheduledEventData& event, int32_t milestoneIndex) {
    // The position in this list is the milestone and the value is the scene. With {2, 0},
    // milestone 0 plays scene 2, milestone 1 plays scene 0, and milestone 2 is out of range.
    const std::vector<int32_t>& scenes = event.mappings.milestoneListStoryMapping;
    if (milestoneIndex < 0 || size_t(milestoneIndex) >= scenes.size()) {
        Debug::LogError("ScheduledEventData " + event.eventID() + ": milestone " +
                        std::to_string(milestoneIndex) + " has no scene mapping (" +
                        std::to_string(scenes.size()) + " mapped).");
        return EventSkinMappings::NULL_MAPPING;
    }
    // The entry may itself be NULL_MAPPING, which is returned without a log entry. Other values
    // are not checked against the story here, so the callers do that.
    return scenes[size_t(milestoneIndex)];
}

}  // namespace

std::shared_ptr<PlotPointSequenceData> ScheduledEventData::GetMilestonePlotpointAtIndex(
    int32_t milestoneIndex) {
    const int32_t scene = SceneIndexOf(*this, milestoneIndex);
    // Tested apart from the range check below, because NULL_MAPPING means that the milestone has
    // no scene, not that its index is wrong.
    if (scene == EventSkinMappings::NULL_MAPPING)
        return nullptr;
    const std::shared_ptr<EventSkin> eventSkin = skin();
    // The story index comes from the event while the list belongs to the skin, so the two can
    // disagree; the index is checked before the list is read.
    if (eventSkin == nullptr || mappings.story < 0 ||
        size_t(mappings.story) >= eventSkin->storyDataList().size())
        return nullptr;
    auto& scenes = eventSkin->storyDataList()[size_t(mappings.story)].plotpointList;
    if (scene < 0 || size_t(scene) >= scenes.size())
        return nullptr;
    // Null here can also mean that the scene's reference has no path.
    return EventAsset(scenes[size_t(scene)]);
}

std::optional<ScheduledEventData::SceneReference> ScheduledEventData::GetMilestonePlotpointReferenceAtIndex(
    int32_t milestoneIndex) {
    const int32_t scene = SceneIndexOf(*this, milestoneIndex);
    // Unlike GetMilestonePlotpointAtIndex, this hands back the reference without loading the
    // scene; an assigned path is enough.
    if (scene != EventSkinMappings::NULL_MAPPING) {
        EventSkin::Story story = GetStory();
        if (scene >= 0 && size_t(scene) < story.plotpointList.size() &&
            story.plotpointList[size_t(scene)].IsAssetPathAssigned())
            return story.plotpointList[size_t(scene)];
    }
    // Each failed look-up arrives here, a NULL_MAPPING milestone included. The exception object
    // only carries the message to the report and is not thrown.
    Utilities::BugSnag::BugSnagHelper::Notify(
        std::runtime_error("Unable to find plot point with name " + eventID() + kPlotPointAdvice));
    return std::nullopt;
}

std::optional<ScheduledEventData::SceneReference> ScheduledEventData::GetMilestonePlotpointReferenceByName(
    const std::string& sceneName) {
    // The text "null" counts as no name, the same as an empty one; neither is logged.
    if (sceneName.empty() || sceneName == "null")
        return std::nullopt;
    const std::shared_ptr<EventSkin> eventSkin = skin();
    // GetStory would hide a missing skin behind an empty story, so the skin is checked first and
    // gets a log entry with its own path.
    if (eventSkin == nullptr) {
        Debug::LogError("Unable to find plot point " + sceneName + " in " + skinAssetPath());
        return std::nullopt;
    }
    EventSkin::Story story = GetStory();
    // The name is compared before the asset is resolved, so scenes with other names are not
    // loaded. If several references share the name, the first one that resolves is returned.
    for (SceneReference& reference : story.plotpointList) {
        // A scene's name is its asset's file name; a reference that finds no scene has none.
        if (DataListDetail::FileStem(reference.path()) == sceneName && EventAsset(reference) != nullptr)
            return reference;
    }
    Debug::LogError("Unable to find plot point with name " + sceneName + kPlotPointAdvice);
    return std::nullopt;
}

// --- EventSkinUtils ----------------------------------------------------------------

namespace {

template <class List>
auto BalanceList(const std::shared_ptr<List>& list) -> decltype(list->dataList()) {
    // A missing list counts as an empty one, so each mapping that points into it is skipped by the
    // range check.
    return list != nullptr ? list->dataList() : decltype(list->dataList()){};
}

// The pairs of one mapping list: skipped past the balance list, no skin past the skin list.
template <class Mapping, class Data, class SkinAt>
std::vector<Mapping> Pairs(const std::vector<SkinMapping>& mappings,
                           const std::vector<std::shared_ptr<Data>>& balance, SkinAt skinAt) {
    std::vector<Mapping> out;
    // With three balance entries, the mappings (skin 0, balance 2) and (skin 1, balance 3) give a
    // single pair, for balance entry 2. The result can therefore be shorter than the mapping list,
    // and its positions must not be used as mapping indices.
    for (const SkinMapping& mapping : mappings) {
        if (mapping.balance < 0 || size_t(mapping.balance) >= balance.size())
            continue;
        // The skin comes first and the balance object second. A repeated balance index gives a
        // pair each time; nothing is merged.
        out.emplace_back(skinAt(mapping.skin), balance[size_t(mapping.balance)]);
    }
    return out;
}

}  // namespace

// Without balance data there is nothing to pair, so the result is empty. Without a skin the pairs
// are still made, each with a null skin, so callers have to check that half.
std::vector<CharacterMapping> EventSkinUtils::GetCharacterMappings(ScheduledEventData& event) {
    const std::shared_ptr<EventBalanceData> balance = event.balance();
    const std::shared_ptr<EventSkin> skin = event.skin();
    if (balance == nullptr)
        return {};
    // The lambda captures the local skin by reference, which holds because Pairs calls it before
    // returning and does not keep it.
    return Pairs<CharacterMapping>(
        event.mappings.characters, BalanceList(balance->characters()),
        [&](int32_t i) { return skin ? skin->GetCharacterSkinAtIndex(i) : nullptr; });
}

// Follows the same rules as the character mappings: no balance data gives an empty list, and no
// skin gives pairs with a null skin.
std::vector<CostumeMapping> EventSkinUtils::GetCostumeMappings(ScheduledEventData& event) {
    const std::shared_ptr<EventBalanceData> balance = event.balance();
    const std::shared_ptr<EventSkin> skin = event.skin();
    if (balance == nullptr)
        return {};
    return Pairs<CostumeMapping>(event.mappings.costumes, BalanceList(balance->costumes()),
                                 [&](int32_t i) { return skin ? skin->GetCostumeSkinAtIndex(i) : nullptr; });
}

std::vector<BusinessMapping> EventSkinUtils::GetBusinessMappings(ScheduledEventData& event) {
    const std::shared_ptr<EventBalanceData> balance = event.balance();
    const std::shared_ptr<EventSkin> skin = event.skin();
    if (balance == nullptr)
        return {};
    // Only the skin and balance indices are taken from each business mapping; its character list
    // is handled by GetAssoicatedCharacters.
    std::vector<SkinMapping> pairs;
    pairs.reserve(event.mappings.businesses.size());
    for (const BusinessSkinMapping& mapping : event.mappings.businesses)
        pairs.push_back(mapping.business);
    // Held in a local so that both iterators below come from the same vector.
    const std::vector<std::shared_ptr<BusinessData>> businesses = BalanceList(balance->businesses());
    // Vectors of derived pointers do not convert as a whole, so the pointers are converted one by
    // one. Order and length stay the same, which keeps the balance indices valid.
    const std::vector<std::shared_ptr<AbstractBusinessData>> asAbstract(businesses.begin(), businesses.end());
    return Pairs<BusinessMapping>(
        pairs, asAbstract, [&](int32_t i) { return skin ? skin->GetBusinessSkinAtIndex(i) : nullptr; });
}

std::vector<SeasonMapping> EventSkinUtils::GetSeasonMappings(ScheduledEventData& event) {
    const std::shared_ptr<EventBalanceData> balance = event.balance();
    const std::shared_ptr<EventSkin> skin = event.skin();
    if (balance == nullptr)
        return {};
    // Season indices count within the event's own season list, not within the permanent game's.
    return Pairs<SeasonMapping>(event.mappings.seasons, BalanceList(balance->seasons()),
                                [&](int32_t i) { return skin ? skin->GetSeasonSkinAtIndex(i) : nullptr; });
}

// Uses balance data alone, so it gives the same result with or without a skin.
std::vector<BusinessAssociatedCharactersMapping> EventSkinUtils::GetAssoicatedCharacters(
    ScheduledEventData& event) {
    const std::shared_ptr<EventBalanceData> balance = event.balance();
    if (balance == nullptr)
        return {};
    const std::vector<std::shared_ptr<BusinessData>> businesses = BalanceList(balance->businesses());
    const std::vector<std::shared_ptr<AbstractCharacterData>> characters = BalanceList(balance->characters());
    std::vector<BusinessAssociatedCharactersMapping> out;
    for (const BusinessSkinMapping& mapping : event.mappings.businesses) {
        // Skips the same businesses as Pairs does, so the entries here line up one to one with
        // those of GetBusinessMappings for the same event.
        if (mapping.business.balance < 0 || size_t(mapping.business.balance) >= businesses.size())
            continue;
        BusinessAssociatedCharactersMapping associated;
        associated.business = businesses[size_t(mapping.business.balance)];
        for (int32_t index : mapping.characters) {
            // NULL_MAPPING leaves no slot, while an index out of range leaves a null one. With
            // four characters, the indices {1, NULL_MAPPING, 9} give two slots: character 1 and
            // null.
            if (index == EventSkinMappings::NULL_MAPPING)
                continue;
            if (index < 0 || size_t(index) >= characters.size()) {
                Debug::LogError("ScheduledEventData " + event.eventID() + ": business " +
                                std::to_string(mapping.business.balance) + " names character " +
                                std::to_string(index) + ", past the event's " +
                                std::to_string(characters.size()) + " characters; its slot stays empty.");
                associated.characters.push_back(nullptr);
                continue;
            }
            // A character that is not a CharacterData also ends up as a null slot, without a log
            // entry, so users of the list have to check each one.
            associated.characters.push_back(
                std::dynamic_pointer_cast<CharacterData>(characters[size_t(index)]));
        }
        out.push_back(std::move(associated));
    }
    return out;
}

// --- registration ------------------------------------------------------------------

void RegisterEventDataTypes() {
    // The static's initialiser runs once, and later calls find it done. None of the functions
    // called inside may call RegisterEventDataTypes again, because re-entering the initialiser of
    // a static on the same thread is undefined.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Moorfield::Services::AssetManagement::RegisterConfigurationReferenceTypes();
        RegisterEventMilestoneTypes();
        RegisterEventThemeTypes();
        RegisterEventUITypes();
        RegisterEventSkinTypes();
        RegisterEventBalanceDataType();
        // This class and the next exist only in this source file, so they can be registered
        // nowhere else.
        RegisterReferenceType<AssetReferenceEventMilestoneSettings>("AssetReferenceEventMilestoneSettings");
        RegisterReferenceType<AssetReferenceScheduledEventData>("AssetReferenceScheduledEventData");
        RegisterReferenceType<AssetReferenceEventSkin>("AssetReferenceEventSkin");
        RegisterReferenceType<AssetReferenceEventBalanceData>("AssetReferenceEventBalanceData");
        RegisterReferenceType<Moorfield::Services::AssetManagement::AssetReferenceEventUISettings>(
            "AssetReferenceEventUISettings");

        using D = EventCommonData;
        // The quoted names identify the stored fields; renaming a member in the code is harmless
        // to stored data only while its quoted name stays the same.
        Fields::Register<D, Engine::Asset>(
            "EventCommonData", {Fields::Field("_uiSettings", &D::_uiSettings),
                                Fields::Field("_localizationSettings", &D::_localizationSettings),
                                Fields::Field("_eventLoadingDialog", &D::_eventLoadingDialog),
                                Fields::Field("_minimumRequiredSeason", &D::_minimumRequiredSeason, 3)});
        using U = EventCommonUISettings;
        Fields::Register<U, Engine::Asset>("EventCommonUISettings",
                                           {Fields::Field("_eventStartDialog", &U::_eventStartDialog),
                                            Fields::Field("_eventInfoDialog", &U::_eventInfoDialog),
                                            Fields::Field("_eventCompleteDialog", &U::_eventCompleteDialog),
                                            Fields::Field("_eventLeaveDialog", &U::_eventLeaveDialog),
                                            Fields::Field("_eventEnterButton", &U::_eventEnterButton),
                                            Fields::Field("_eventCompleteButton", &U::_eventCompleteButton),
                                            Fields::Field("_eventLeaveButton", &U::_eventLeaveButton)});
        using T = EventLocalizationSettings;
// Expands each entry of the text list to one field, using only the member's name and ignoring the
// other two arguments. A text added to that list is therefore registered without a change here;
// the trailing comma is allowed in the braced list.
#define MOORFIELD_EVENT_TEXT_FIELD(field, text, value) Fields::Field(#field, &T::field),
        Fields::Register<T, Engine::Asset>("EventLocalizationSettings",
                                           {MOORFIELD_EVENT_LOCALIZATION_TEXTS(MOORFIELD_EVENT_TEXT_FIELD)});
#undef MOORFIELD_EVENT_TEXT_FIELD
        using E = EventData;
        Fields::Register<E, Engine::Asset>(
            "EventData",
            {Fields::Field("_eventID", &E::_eventID),
             Fields::Field("_eventFamilyID", &E::_eventFamilyID),
             Fields::Field("_minimumRequiredSeason", &E::_minimumRequiredSeason, 3),
             Fields::Field("_startDate", &E::_startDate),
             Fields::Field("_altCurrencies", &E::_altCurrencies),
             Fields::Field("_upsellDialogSeasonActivate", &E::_upsellDialogSeasonActivate),
             Fields::Field("_businesses", &E::_businesses),
             Fields::Field("_characters", &E::_characters),
             Fields::Field("_seasons", &E::_seasons),
             Fields::Field("_mapConfiguration", &E::_mapConfiguration),
             Fields::Field("_economy", &E::_economy),
             Fields::Field("_promoConfiguration", &E::_promoConfiguration),
             Fields::Field("_globalPromoConfiguration", &E::_globalPromoConfiguration),
             Fields::Field("_milestoneSettings", &E::_milestoneSettings),
             Fields::Field("_themeSettings", &E::_themeSettings),
             Fields::Field("_localizationSettings", &E::_localizationSettings),
             Fields::Field("_uiSettings", &E::_uiSettings),
             Fields::Field("_adBonusData", &E::_adBonusData),
             Fields::Field("_liquorConversionRate", &E::_liquorConversionRate),
             Fields::Field("_liquorConversionMax", &E::_liquorConversionMax, 1000.0),
             Fields::Field("_timerTrunkIntervalSeconds", &E::_timerTrunkIntervalSeconds, 14400.0f),
             Fields::Field("_liquorVideoAdInterval", &E::_liquorVideoAdInterval)});
        using S = ScheduledEventData;
        using L = ScheduledEventData::Links;
        // The three references live in the link block, so LinkedField takes two steps: the block's
        // pointer, then the member inside it. The mappings are registered as "_mappings" although
        // the member has no underscore.
        Fields::Register<S, Engine::Asset>(
            "ScheduledEventData",
            {LinkedField("_rewards", &S::_links, &L::rewards),
             LinkedField("_balance", &S::_links, &L::balance), LinkedField("_skin", &S::_links, &L::skin),
             Fields::Field("_subContent", &S::_subContent),
             Fields::Field("_eventStartDescription", &S::_eventStartDescription),
             Fields::Field("_eventRulesContent", &S::_eventRulesContent),
             Fields::Field("_mappings", &S::mappings)});
        // Only the reference is registered, under "_event"; the held event stays a matter of the
        // running program.
        Fields::Register<EventManagerData, Engine::Asset>(
            "EventManagerData",
            {LinkedField("_event", &EventManagerData::_links, &EventManagerData::Links::scheduledEvent)});
        RegisterSkinDataTypes();
        // The badge registration calls RegisterBuiltInAssetTypes and RegisterAssetReferenceTypes a
        // second time, so both have to tolerate repeated calls.
        RegisterEventBadgeTypes();
        return true;
    }();
    (void)once;
}
