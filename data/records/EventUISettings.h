#pragma once
// What every event's interface shares: the event UI settings (the blueprints
// of the event dialogs and of each kind of event button, the goal icon, and
// the reward card blueprint for each kind of crate item) and the texts shared
// by all events. Both are held by the event common data; the map, the cards
// and the event screens read them.
//
// Every blueprint and sprite property loads its reference on first read and
// keeps what it found; an unset reference gives none. A text property gives
// the localized text, none when the field is unset.
//
// Threading: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "core/types/TypeReference.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"

class EventUISettings : public Engine::Asset {
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

public:
    using Blueprint = std::shared_ptr<Engine::Blueprint>;

    // The card blueprint that shows a reward of one crate item class.
    class RewardDisplay : public Engine::Record {
#define MOORFIELD_EVENT_REWARD_DISPLAY(F, H, P) \
    H(Moorfield::Core::TypeReference, _type, )  \
    H(BlueprintRef, _blueprint, )
        MOORFIELD_RECORD_MEMBERS(MOORFIELD_EVENT_REWARD_DISPLAY)

    public:
        // The stored class; null while no registered type has its name.
        const Moorfield::Core::Type* type() const {
            return _type.type();
        }
        Blueprint blueprint() const;
    };

#define MOORFIELD_EVENT_UI_SETTINGS(F, H, P)                              \
    F(SpriteRef, _goalIcon, goalIconReference, )                          \
    F(BlueprintRef, _eventStartDialog, eventStartDialogReference, )       \
    F(BlueprintRef, _eventInfoDialog, eventInfoDialogReference, )         \
    F(BlueprintRef, _eventCompleteDialog, eventCompleteDialogReference, ) \
    F(BlueprintRef, _eventLeaveDialog, eventLeaveDialogReference, )       \
    F(BlueprintRef, _eventLoadingDialog, eventLoadingDialogReference, )   \
    H(BlueprintRef, _eventComingSoonDialog, )                             \
    H(BlueprintRef, _collectPreviousRewardsDialog, )                      \
    F(BlueprintRef, _eventEnterButton, eventEnterButtonReference, )       \
    F(BlueprintRef, _eventCompleteButton, eventCompleteButtonReference, ) \
    F(BlueprintRef, _eventLeaveButton, eventLeaveButtonReference, )       \
    H(BlueprintRef, _eventComingSoonButton, )                             \
    H(BlueprintRef, _waitingForEventResultsButton, )                      \
    H(BlueprintRef, _collectPreviousRewardsButton, )                      \
    F(std::vector<RewardDisplay>, _rewardCards, rewardCards, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_EVENT_UI_SETTINGS)

public:
    // The event goal's icon on the reward tracker.
    std::shared_ptr<Engine::Sprite> goalIcon() const;
    Blueprint eventStartDialog() const;
    Blueprint eventInfoDialog() const;
    Blueprint eventCompleteDialog() const;
    Blueprint eventLeaveDialog() const;
    Blueprint eventLoadingDialog() const;
    Blueprint eventComingSoonDialog() const;
    Blueprint collectPreviousRewardsDialog() const;
    Blueprint eventEnterButton() const;
    Blueprint eventCompleteButton() const;
    Blueprint eventLeaveButton() const;
    Blueprint eventComingSoonButton() const;
    Blueprint waitingForEventResultsButton() const;
    Blueprint collectPreviousRewardsButton() const;

    // The blueprint of the first reward display whose class is exactly `type`
    // (a subclass does not match); none when no display has it.
    Blueprint GetRewardCardBlueprint(const Moorfield::Core::Type* type) const;
};

// The texts every event shows: the timer's finished message, the rarity
// caption of event cards, the buttons and titles of the start, complete,
// info, leave and loading dialogs.
class EventCommonLocalizationSettings : public Engine::Asset {
    using Text = Moorfield::Services::Localization::LocalizableString;

#define MOORFIELD_EVENT_COMMON_TEXTS(F, H, P) \
    H(Text, _complete, )                      \
    H(Text, _event, )                         \
    H(Text, _letsGo, )                        \
    H(Text, _noThanks, )                      \
    H(Text, _collectRewards, )                \
    H(Text, _eventRules, )                    \
    H(Text, _backToMainPark, )                \
    H(Text, _returnToParkTitle, )             \
    H(Text, _returnToParkContent, )           \
    H(Text, _stayButton, )                    \
    H(Text, _leaveButton, )                   \
    H(Text, _eventComplete, )                 \
    H(Text, _loading, )                       \
    H(Text, _loadingEventPark, )              \
    H(Text, _loadingMainPark, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_EVENT_COMMON_TEXTS)

public:
    using Localized = std::optional<std::string>;
    Localized complete() const;
    Localized eventString() const;
    Localized letsGo() const;
    Localized noThanks() const;
    Localized collectRewards() const;
    Localized eventRules() const;
    Localized backToMainPark() const;
    Localized returnToParkTitle() const;
    Localized returnToParkContent() const;
    Localized stayButton() const;
    Localized leaveButton() const;
    Localized eventComplete() const;
    Localized loading() const;
    Localized loadingEventPark() const;
    Localized loadingMainPark() const;
};

// Registers both assets and their parts with the field registry. Idempotent.
void RegisterEventUITypes();
