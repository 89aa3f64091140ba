/*
 * Starts a reward presentation on the map screen and signals its end after a fixed wait, using the
 * stored sequence as the mark of which presentation is current.
 */
#include "map/CollectButton.h"

#include <utility>

#include "data/records/DataLists.h"
#include "economy/records/BreakpointSequenceData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Node.h"
#include "map/ports/MapScreen.h"
#include "ui/ports/ScreenManager.h"

void CollectButton::Setup(std::shared_ptr<RepeaterData> data) {
    _repeaterData = std::move(data);
}

// Gives the file stem of the record's name, or an empty string before Setup has supplied a
// repeater.
std::string CollectButton::RepeaterName() const {
    return _repeaterData != nullptr ? std::string(DataListDetail::FileStem(_repeaterData->name))
                                    : std::string();
}

void CollectButton::PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) {
    ScreenManager* screens = ScreenManager::instance();
    auto* map = screens != nullptr ? dynamic_cast<MapScreen*>(screens->GetScreenFromScreenID(ScreenID::Map))
                                   : nullptr;
    _sequenceData = sequence;
    // The wait below starts even without a map screen, so whoever waits for the sequence is still
    // told that it finished.
    if (map != nullptr)
        map->CreateBreakpointReward(sequence);
    StartRoutine(FinishAfterInterruptTime(std::move(sequence)));
}

Engine::Routine CollectButton::FinishAfterInterruptTime(std::shared_ptr<BreakpointSequenceData> sequence) {
    // If sequence B starts one second into A's two-second wait, A wakes to find B stored and stays
    // silent; B signals after its own wait.
    co_yield Engine::WaitForSeconds{double(_interruptTimeSeconds)};
    // An interruption (or a newer presentation) has taken the sequence over.
    if (_sequenceData == sequence && sequence != nullptr)
        sequence->InvokeOnFinished();
}

Engine::Node* CollectButton::GetLootRewardParent() {
    return node() != nullptr ? node()->parent() : nullptr;
}

// The waiting routine is not stopped. It wakes later, finds no match and signals nothing.
void CollectButton::InterruptBreakpointSequence() {
    _sequenceData = nullptr;
}

void CollectButton::RegisterType() {
    static const bool once = [] {
        Engine::Fields::Register<CollectButton, Engine::SerializableComponent>(
            "CollectButton",
            {Engine::Fields::Field("_interruptTimeSeconds", &CollectButton::_interruptTimeSeconds, 2.0f)});
        return true;
    }();
    (void)once;
}
