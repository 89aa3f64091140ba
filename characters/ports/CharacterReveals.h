#pragma once
// The presentation of a character or repeater the player has just been given:
// its new-character dialog, its reveal on the map and, when a conversion is
// passed, the conversion dialog after it. The screens implement it; the
// set-up hands it to the shard unlocks (ShardUtilities::services()).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>

#include "characters/records/ConversionResult.h"

class AbstractCharacterData;

class CharacterReveals {
public:
    virtual ~CharacterReveals() = default;

    // Plays at once while SequenceService::delaySequence is set, else queues
    // as a UI sequence; calls onDone once, when the presentation is over.
    virtual void StartAbstractCharacterRevealSequence(std::shared_ptr<AbstractCharacterData> data,
                                                      std::function<void()> onDone,
                                                      std::optional<ConversionResult> conversion) = 0;
};
