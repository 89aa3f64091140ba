#pragma once
// CollectButton: the owner of the reward presentation when a repeater is
// collected from its details view. It labels the granted rewards for
// analytics as the repeater's, has the map screen spawn the presenter, and
// signals the presentation finished after its interrupt time.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "economy/ports/ILootSequenceOwner.h"
#include "engine/Documents.h"

class RepeaterData;

class CollectButton : public Engine::SerializableComponent, public ILootSequenceOwner {
public:
    // The repeater being collected.
    std::shared_ptr<RepeaterData> _repeaterData;
    // The presentation being shown; null when none.
    std::shared_ptr<BreakpointSequenceData> _sequenceData;
    // How long a presentation plays before it is signalled finished (set in the scene).
    float _interruptTimeSeconds = 2.0f;

    void Setup(std::shared_ptr<RepeaterData> data);

    std::string GetSourceForTelvarEvent() override { return "Repeater"; }
    std::string GetSubSourceForTelvarEvent() override { return RepeaterName(); }
    std::string GetItemTypeForTelvarEvent() override { return "repeater"; }
    std::string GetItemNameForTelvarCurrencyEvent() override { return RepeaterName(); }
    std::string GetItemNameForTelvarCardEvent() override { return RepeaterName(); }
    void PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) override;
    // The parent of the component's own node.
    Engine::Node* GetLootRewardParent() override;
    void InterruptBreakpointSequence() override;

    // Registers the component with the field registry. Idempotent.
    static void RegisterType();

private:
    std::string RepeaterName() const;
    Engine::Routine FinishAfterInterruptTime(std::shared_ptr<BreakpointSequenceData> sequence);
};
