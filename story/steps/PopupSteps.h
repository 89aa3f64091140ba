#pragma once
// The steps that open one of the game's dialogs in the middle of a
// sequence: a shard reward, a new costume, a new goal, the notification
// permission request, a plain tutorial message, the rate-the-game questions,
// an unlock-ready dialog and a character's upgrade dialog. Most let taps
// through the scene to the dialog while it is up and go on when it closes.
//
// A dialog the game cannot open ends the step with an error line and taps
// back to the scene; so does one that has not loaded within
// kTargetWaitSeconds.
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "assets/records/AssetReferences.h"
#include "core/text/LocalizableString.h"
#include "data/records/DataReferences.h"
#include "story/records/PlotPointActions.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

// The Android API level in an operating-system description ("... API-34 ..."):
// the number after "API-"; 0 when there is none.
int32_t AndroidApiLevel(const std::string& operatingSystem);

// Gives the shards of a shard crate item, then shows them; another kind of
// item gives and shows nothing.
class RewardShardsAndShowPopup : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceCrateItemDataBase _shardCrateItemDataAssetReference;
};

// Ends once the dialog is filled; the scene keeps letting taps through
// until a later step catches them again.
class ShowNewCostumeDialog : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceCostumeData _costumeDataReference;
};

class ShowNewGoal : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceGoalTargetData _goalTargetDataAssetReference;
};

// Asks for the permission to notify on Android API level 33 and later;
// below (or unreadable) it shows nothing and ends.
class ShowNotificationPopup : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    std::string _notificationName;
};

class ShowPopup : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    Moorfield::Services::Localization::LocalizableString _title, _content, _button;
    float _buttonShowSeconds = 0;
};

// Whether an address may go to the system's browser: an http or https
// address with a host.
bool IsWebAddress(const std::string& address);

// Asks whether the player likes the game, while the player's reminder to
// rate is set (once answered it is not asked again). Yes opens the rating
// dialog and, when that closes without a rating, the rate-later dialog (the
// step goes on once that one is up); no clears the reminder and asks for
// feedback (yes opens the game's store page), going on when that closes.
// Each answer is reported as the game action "LikeGame" ("yes" or "no").
// A question closed without an answer (the back key) goes on and keeps the
// reminder. Taps go through to the dialogs meanwhile and are the scene's
// again when it goes on.
class ShowRateGamePopup : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// Ends once the dialog is filled; without the player's shards of that kind
// it shows nothing and ends.
class ShowUnlockReadyPopup : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceShardData _shardDataAssetReference;
};

// Puts the costume on first when one is named; ends once the dialog is set up.
class ShowUpgradeCharacterDialog : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    AssetReferenceAbstractCharacterData _abstractCharacterDataReference;
    AssetReferenceCostumeData _forceEquipCostume;
};

// Registers the steps with the field registry. Idempotent.
void RegisterPopupStepTypes();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
