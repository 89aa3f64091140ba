#pragma once
// The card views of the time-limited event's reward cards: the
// non-interactive business, character and costume cards, drawn with the
// permanent game's backings whatever the content mode (an event reward is a
// card of the permanent town). The event's reward cards (events/ui/) set them
// up; a locked reward shows its card as owned-to-be, its unlock state forced.
//
// Threading: main thread only.

#include <memory>

#include "economy/records/ShardData.h"

class ScreenManager;

#include "characters/cards/BusinessCardDisplay.h"
#include "characters/cards/CharacterCardDisplay.h"
#include "characters/cards/CostumeCardDisplay.h"

class EventRewardBusinessCardDisplay : public NonInteractableBusinessCardDisplay {};

class EventRewardCharacterCardDisplay : public NonInteractableCharacterCardDisplay {
public:
    // Shows or hides the "new" badge.
    void ShowNewBadge(bool shown);

protected:
    std::shared_ptr<Engine::Sprite> GetBackingImage(UserDataContent contentMode) override;
};

class EventRewardCostumeCardDisplay : public NonInteractableCostumeCardDisplay {
protected:
    std::shared_ptr<Engine::Sprite> GetBackingImage(UserDataContent contentMode) override;
};

// Opens the shard's info dialog for the content mode through the screen manager (nothing without one or
// without a shard).
void OpenShardInfoDialog(ScreenManager* screens, std::shared_ptr<ShardData> shard,
                         UserDataContent contentMode);

// Registers the three views with the field registry. Idempotent.
void RegisterEventRewardCardDisplays();
