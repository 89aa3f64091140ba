#pragma once
// The owner of a reward presentation: what the granted rewards are labelled
// with in analytics, where their presenters spawn, and how a presentation of
// it is played and interrupted.
//
// Threading: main thread.

#include <memory>
#include <string>

class BreakpointSequenceData;
namespace Engine {
class Node;
}

class ILootSequenceOwner {
public:
    virtual ~ILootSequenceOwner() = default;

    virtual std::string GetSourceForTelvarEvent() = 0;
    virtual std::string GetSubSourceForTelvarEvent() = 0;
    virtual std::string GetItemTypeForTelvarEvent() = 0;
    virtual std::string GetItemNameForTelvarCurrencyEvent() = 0;
    virtual std::string GetItemNameForTelvarCardEvent() = 0;
    virtual void PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) = 0;
    // The scene node under which the presenters spawn.
    virtual Engine::Node* GetLootRewardParent() = 0;
    virtual void InterruptBreakpointSequence() = 0;
};
