#pragma once
// The time-limited event's design data: the event manager asset names the
// scheduled event; the scheduled event holds its balance (economy, seasons,
// promotions, ad bonus, business, character and costume lists), its skin, its
// milestone settings, its start and rules texts and the index pairs between
// its balance lists and its skin lists. EventSkinUtils turns those pairs into
// the object pairs the game data enters in its skin tables. The event common
// data is what all events share.
//
// Also here, carried as design data that nothing reads: the older per-event
// assets (EventCommonUISettings, EventData, EventLocalizationSettings) and the
// date-format marker of the data editor (DateStringAttribute).
//
// Linked assets are read through references; each accessor loads its asset on
// first use and gives nothing when it cannot be found.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "core/time/SerializableTimeSpan.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/DataReferences.h"
#include "data/records/EventSkin.h"
#include "data/records/EventUISettings.h"
#include "data/records/MapPanelMappings.h"
#include "data/records/Skins.h"
#include "economy/records/EventBalanceData.h"
#include "engine/Bundles.h"
#include "engine/DateTime.h"
#include "engine/Documents.h"
#include "engine/Routine.h"
#include "events/records/EventMilestoneSettings.h"

class AbstractCharacterData;
class AbstractBusinessData;
class CharacterData;
class CostumeData;
class SeasonData;
class PlotPointSequenceData;

namespace Moorfield::Services::AssetManagement {
class AssetReferenceEventUISettings : public AssetReference<EventUISettings> {
public:
    using AssetReference<EventUISettings>::AssetReference;
    AssetReferenceEventUISettings() = default;
};
}  // namespace Moorfield::Services::AssetManagement

// What all events share: the event UI settings, the shared texts, the loading
// dialog and the lowest season of the permanent game from which a player may
// play an event.
class EventCommonData : public Engine::Asset {
public:
    Moorfield::Services::AssetManagement::AssetReferenceEventUISettings _uiSettings;
    Moorfield::Services::AssetManagement::AssetReferenceEventCommonLocalizationSettings _localizationSettings;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _eventLoadingDialog;
    // A season index of the permanent game (0-based, as the player's record keeps it).
    int32_t _minimumRequiredSeason = 3;

    std::shared_ptr<EventUISettings> uiSettings() const;
    std::shared_ptr<EventCommonLocalizationSettings> localizationSettings() const;
    std::shared_ptr<Engine::Blueprint> eventLoadingDialog() const;
    int32_t minimumRequiredSeason() const { return _minimumRequiredSeason; }
    // The player's current season index is at least the minimum.
    bool IsAboveSeasonRequirement(int32_t seasonIndex) const { return seasonIndex >= _minimumRequiredSeason; }
};

// The older set of event dialog and button blueprints.
class EventCommonUISettings : public Engine::Asset {
public:
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    BlueprintRef _eventStartDialog, _eventInfoDialog, _eventCompleteDialog, _eventLeaveDialog,
        _eventEnterButton, _eventCompleteButton, _eventLeaveButton;

    std::shared_ptr<Engine::Blueprint> eventStartDialog() const;
    std::shared_ptr<Engine::Blueprint> eventInfoDialog() const;
    std::shared_ptr<Engine::Blueprint> eventCompleteDialog() const;
    std::shared_ptr<Engine::Blueprint> eventLeaveDialog() const;
    std::shared_ptr<Engine::Blueprint> eventEnterButton() const;
    std::shared_ptr<Engine::Blueprint> eventCompleteButton() const;
    std::shared_ptr<Engine::Blueprint> eventLeaveButton() const;
};

// The older per-event texts: each as its localized text and as its string.
// (field, text property, string property)
#define MOORFIELD_EVENT_LOCALIZATION_TEXTS(X)                                          \
    X(_displayName, displayName, localizableDisplayName)                               \
    X(_description, description, localizableDescription)                               \
    X(_complete, complete, localizableComplete)                                        \
    X(_event, eventString, localizableEvent)                                           \
    X(_letsGo, letsGo, localizableLetsGo)                                              \
    X(_noThanks, noThanks, localizableNoThanks)                                        \
    X(_collectRewards, collectRewards, localizableCollectRewards)                      \
    X(_eventStartDescription, eventStartDescription, localizableEventStartDescription) \
    X(_eventRules, eventRules, localizableEventRules)                                  \
    X(_eventRulesContent, eventRulesContent, localizablEventRulesContent)              \
    X(_backToMainPark, backToMainPark, localizableBackToMainPark)                      \
    X(_returnToParkTitle, returnToParkTitle, localizableReturnToParkTitle)             \
    X(_returnToParkContent, returnToParkContent, localizableReturnToParkContent)       \
    X(_stayButton, stayButton, localizableStayButton)                                  \
    X(_leaveButton, leaveButton, localizableLeaveButton)                               \
    X(_eventComplete, eventComplete, localizableEventComplete)                         \
    X(_loading, loading, localizableLoading)                                           \
    X(_loadingEventPark, loadingEventPark, localizableLoadingEventPark)                \
    X(_loadingMainPark, loadingMainPark, localizableLoadingMainPark)

class EventLocalizationSettings : public Engine::Asset {
public:
    using Text = Moorfield::Services::Localization::LocalizableString;
#define MOORFIELD_EVENT_TEXT_MEMBER(field, text, value) \
    Text field;                                         \
    std::string text() const {                          \
        return field.GetLocalized();                    \
    }                                                   \
    const Text& value() const {                         \
        return field;                                   \
    }
    MOORFIELD_EVENT_LOCALIZATION_TEXTS(MOORFIELD_EVENT_TEXT_MEMBER)
#undef MOORFIELD_EVENT_TEXT_MEMBER
};

// The older per-event asset: the event's id, family, start date, currencies,
// world and looks in one asset.
class EventData : public Engine::Asset {
public:
    using AltCurrencyData = EventSkin::AltCurrencyData;
    using Ref = Moorfield::Services::AssetManagement::AssetReferenceDataAsset;

    std::string _eventID;
    std::string _eventFamilyID;
    int32_t _minimumRequiredSeason = 3;
    // "dd/MM/yyyy HH:mm:ss", in UTC.
    std::string _startDate;
    std::vector<AltCurrencyData> _altCurrencies;
    int32_t _upsellDialogSeasonActivate = 0;
    Ref _businesses, _characters, _seasons, _mapConfiguration, _economy, _promoConfiguration,
        _globalPromoConfiguration, _milestoneSettings, _themeSettings, _localizationSettings, _uiSettings,
        _adBonusData;
    double _liquorConversionRate = 0;
    double _liquorConversionMax = 1000;
    float _timerTrunkIntervalSeconds = 14400;
    Moorfield::Core::SerializableTimeSpan _liquorVideoAdInterval;

    const std::string& eventID() const { return _eventID; }
    const std::string& eventFamilyID() const { return _eventFamilyID; }
    int32_t minimumRequiredSeason() const { return _minimumRequiredSeason; }
    // The start date as UTC; the minimum date when the text is not of the form.
    Engine::DateTime startDate() const;
    const std::vector<AltCurrencyData>& altCurrencies() const { return _altCurrencies; }
    int32_t upsellDialogSeasonActivate() const { return _upsellDialogSeasonActivate; }
    // The linked assets, loaded; null when unset, not found or of another kind.
    std::shared_ptr<Engine::Asset> businesses() const;
    std::shared_ptr<Engine::Asset> characters() const;
    std::shared_ptr<Engine::Asset> seasons() const;
    std::shared_ptr<Engine::Asset> mapConfiguration() const;
    std::shared_ptr<Engine::Asset> economy() const;
    std::shared_ptr<Engine::Asset> promoConfiguration() const;
    std::shared_ptr<Engine::Asset> globalPromoConfiguration() const;
    std::shared_ptr<EventMilestoneSettings> milestoneSettings() const;
    std::shared_ptr<EventThemeSettings> themeSettings() const;
    std::shared_ptr<EventLocalizationSettings> localizationSettings() const;
    std::shared_ptr<EventUISettings> uiSettings() const;
    std::shared_ptr<Engine::Asset> adBonusData() const;
    double liquorConversionRate() const { return _liquorConversionRate; }
    double liquorConversionMax() const { return _liquorConversionMax; }
    float timerTrunkIntervalSeconds() const { return _timerTrunkIntervalSeconds; }
    const Moorfield::Core::SerializableTimeSpan& serializableLiquorVideoAdInterval() const {
        return _liquorVideoAdInterval;
    }
    double liquorVideoAdInterval() const { return _liquorVideoAdInterval.totalSeconds(); }

    // The first entry of the currency; null when none has it.
    const AltCurrencyData* GetAlternativeCurrency(UserDataCurrency currency) const;
    std::optional<std::string> GetLocalizaedAltCurrencyName(UserDataCurrency currency) const;
    double ConvertEventLiquorToPermanentLiquor(double eventLiquor) const;
    bool IsAboveSeasonRequirement(int32_t seasonIndex) const { return seasonIndex >= _minimumRequiredSeason; }
};

// The data editor's marker of a text field holding a date: its formats and
// the check it applies. The game reads only these values.
class DateStringAttribute {
public:
    // The .NET date-time styles the marker uses.
    enum class DateTimeStyles : int32_t { None = 0, AssumeLocal = 32, AssumeUniversal = 64 };

    static constexpr const char* DATE_STRING_PRETTY = "{0:MMMM dd yyyy}";
    static constexpr const char* DATE_STRING_PARSE = "dd/MM/yyyy HH:mm:ss";
    static constexpr const char* DATE_STRING_YMD = "yyyy-MM-dd";
    static constexpr const char* DATE_STRING_FORMAT = "{0:dd/MM/yyyy HH:mm:ss}";

    DateStringAttribute() : DateStringAttribute(DATE_STRING_PARSE, false) {}
    explicit DateStringAttribute(std::string format);
    DateStringAttribute(std::string format, bool enforceFutureDate);
    DateStringAttribute(std::string format, bool enforceFutureDate, Engine::DateTimeKind kind);
    DateStringAttribute(std::string printFormat, std::string parseFormat, bool enforceFutureDate,
                        Engine::DateTimeKind kind);

    const std::string& parseFormat() const { return _parseFormat; }
    const std::string& printFormat() const { return _printFormat; }
    const std::string& stringFormat() const { return _stringFormat; }
    const std::string& tooltipText() const { return _tooltipText; }
    bool enforceFutureDate() const { return _enforceFutureDate; }
    DateTimeStyles style() const { return _style; }

private:
    std::string _parseFormat;
    std::string _printFormat;
    std::string _stringFormat;
    std::string _tooltipText;
    bool _enforceFutureDate = false;
    DateTimeStyles _style = DateTimeStyles::None;
    Engine::DateTimeKind _kind = Engine::DateTimeKind::Unspecified;
};

class ScheduledEventData : public Engine::Asset {
public:
    struct Links;
    using SceneReference = Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData;

    ScheduledEventData();
    ~ScheduledEventData() override;

    // The event's id: the asset's own name (its file name without extension).
    std::string eventID() const;
    // The display name of the event's story; none when it has none.
    std::optional<std::string> displayName();
    std::shared_ptr<EventBalanceData> balance();
    const std::string& balanceAssetPath() const;
    std::shared_ptr<EventSkin> skin();
    const std::string& skinAssetPath() const;
    // The bundle the skin is read from (empty: any loaded bundle).
    const std::string& skinBundle() const;
    // Nothing when the event has no milestone settings.
    std::shared_ptr<EventMilestoneSettings> rewards();
    int32_t subContent() const { return _subContent; }
    // The localized texts of the start dialog and of the info dialog's rules.
    std::string eventStartDescription() const { return _eventStartDescription.GetLocalized(); }
    std::string eventRulesContent() const { return _eventRulesContent.GetLocalized(); }

    // The skin's story at the mappings' story index; an empty story without one.
    EventSkin::Story GetStory();
    // The scene of the milestone at the index, loaded; none when the milestone has none.
    std::shared_ptr<PlotPointSequenceData> GetMilestonePlotpointAtIndex(int32_t milestoneIndex);
    // The reference of that scene, not loaded; none (reported to the crash
    // reporter) when the milestone has none or its reference is empty.
    std::optional<SceneReference> GetMilestonePlotpointReferenceAtIndex(int32_t milestoneIndex);
    // The first reference of the event's story whose scene has that name
    // (exactly); none at once for an empty name or "null", none (logged) when
    // no scene has it.
    std::optional<SceneReference> GetMilestonePlotpointReferenceByName(const std::string& sceneName);

    int32_t _subContent = 0;
    Moorfield::Services::Localization::LocalizableString _eventStartDescription;
    Moorfield::Services::Localization::LocalizableString _eventRulesContent;
    EventSkinMappings mappings;
    std::shared_ptr<Links> _links;
};

class EventManagerData : public Engine::Asset {
public:
    struct Links;

    EventManagerData();
    ~EventManagerData() override;

    std::shared_ptr<ScheduledEventData> scheduledEvent();
    // Holds this event in place of the stored one (null goes back to it).
    void SetScheduledEvent(std::shared_ptr<ScheduledEventData> event);

    std::shared_ptr<Links> _links;
};

// A pair (event skin, event data asset) of a scheduled event's mappings; the
// skin is none when the mapping's skin index lies past the skin list.
template <class Skin, class Balance>
class GenericMapping {
public:
    GenericMapping(std::shared_ptr<Skin> skin, std::shared_ptr<Balance> balance)
        : skin(std::move(skin)), balance(std::move(balance)) {}
    virtual ~GenericMapping() = default;

    std::shared_ptr<Skin> skin;
    std::shared_ptr<Balance> balance;
};
class CharacterMapping : public GenericMapping<ICharacterSkin, AbstractCharacterData> {
public:
    using GenericMapping::GenericMapping;
};
class CostumeMapping : public GenericMapping<ICostumeSkin, CostumeData> {
public:
    using GenericMapping::GenericMapping;
};
class BusinessMapping : public GenericMapping<IBusinessSkin, AbstractBusinessData> {
public:
    using GenericMapping::GenericMapping;
};
class SeasonMapping : public GenericMapping<ISeasonSkin, SeasonData> {
public:
    using GenericMapping::GenericMapping;
};
// A business and the characters that stand at it: one slot per mapped index,
// an empty slot for an entry that is not a character (a repeater).
struct BusinessAssociatedCharactersMapping {
    std::shared_ptr<AbstractBusinessData> business;
    std::vector<std::shared_ptr<CharacterData>> characters;
};

// Builds the object pairs of a scheduled event's index pairs, a new list on
// each call, in the order of the mapping list. A mapping whose balance index
// lies past the balance list is skipped.
class EventSkinUtils {
public:
    static std::vector<CharacterMapping> GetCharacterMappings(ScheduledEventData& event);
    static std::vector<CostumeMapping> GetCostumeMappings(ScheduledEventData& event);
    static std::vector<BusinessMapping> GetBusinessMappings(ScheduledEventData& event);
    static std::vector<SeasonMapping> GetSeasonMappings(ScheduledEventData& event);
    static std::vector<BusinessAssociatedCharactersMapping> GetAssoicatedCharacters(
        ScheduledEventData& event);
};

// Registers the types above and their references. Idempotent.
void RegisterEventDataTypes();
