#pragma once
// OfferwallRewardButton: the map's button that shows while offer-wall rewards
// wait to be claimed. Its child nodes are active exactly while the offer
// wall's queue holds a reward (checked when the offer wall asks, when the claim
// dialog closes and whenever the button is enabled); a tap moves the queued
// rewards into processing and opens the claim dialog
// ("OfferwallCompleteDialog") with their total.
//
// What it reads of the offer wall and the dialog comes through its rules,
// installed by the boot; without them it stays hidden and a tap does nothing.
// Every live button is listed, so the offer wall reaches them without a
// scene search (ActivateAll). The first button among its children is its tap.
//
// Threading: main thread.

#include <cstdint>
#include <functional>

#include "engine/Documents.h"
#include "engine/Event.h"

class OfferwallRewardButton : public Engine::SerializableComponent {
public:
    struct Rules {
        // The number of rewards in the offer wall's queue.
        std::function<int32_t()> queuedRewards;
        std::function<void()> moveRewardsFromQueueToProcess;
        // The sum of the amounts of the rewards in processing.
        std::function<int32_t()> totalInProcess;
        // Opens "OfferwallCompleteDialog" with the total (and its pop-up sound).
        std::function<void(int32_t total)> openCompleteDialog;
    };

    static Rules& rules();
    static void RegisterType();
    // Every live button checks its children again.
    static void ActivateAll();

    void ActivateRewardButton();
    void OnPressed();
    int32_t TotalRewardsAmount() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Subscription _click;
};
