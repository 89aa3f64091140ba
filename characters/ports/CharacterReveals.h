#pragma once
// The presentation of a character or repeater the player has just been given:
// its new-character dialog, its reveal on the map and, when a conversion is
// passed, the conversion dialog after it; and the reveal of a costume just
// given. The screens implement it; the set-up hands it to the shard unlocks
// (ShardUtilities::services()).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>

#include "characters/records/ConversionResult.h"

class AbstractCharacterData;
class CostumeData;

class CharacterReveals {
public:
    virtual ~CharacterReveals() = default;

    // Plays at once while SequenceService::delaySequence is set, else queues
    // as a UI sequence; calls onDone once, when the presentation is over.
    virtual void StartAbstractCharacterRevealSequence(std::shared_ptr<AbstractCharacterData> data,
                                                      std::function<void()> onDone,
                                                      std::optional<ConversionResult> conversion) = 0;

    // The costume's reveal, played or queued as above; onDone runs once at
    // its end. Where no reveal is shown, it is told at once.
    virtual void StartCostumeReveal(std::shared_ptr<CostumeData> costume, std::function<void()> onDone) {
        (void)costume;
        if (onDone)
            onDone();
    }
};
