#pragma once
// SeasonPassUIController: opens the season-pass screen and the premium
// purchase dialog, and plays the purchase reminders (short story sequences
// that advertise the premium track when the player reaches milestones
// without it). One object serves the program, held in its wiring (Get).
//
// A reminder waits until no goal waits to be claimed, no UI sequence runs and
// a story scene may show; milestones reached meanwhile widen its window
// instead of queuing more reminders. It then plays the configured reminder of
// the highest milestone within the window (or the last-milestone reminder
// once the window reaches the last milestone); without a configured list it
// looks for the month's reminder sequence of the milestone, walking down.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Object.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {
class SeasonPassPurchaseDialog;
}

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassUIController {
public:
    static constexpr const char* kPurchaseDialogKey = "SeasonPassPurchaseDialog";
    static constexpr double kReminderTimeoutSeconds = 240;
    static constexpr const char* kReminderNameFormat = "SeasonPass {0} - Purchase Reminder (Milestone {1})";

    SeasonPassUIController() = default;
    ~SeasonPassUIController();
    SeasonPassUIController(const SeasonPassUIController&) = delete;
    SeasonPassUIController& operator=(const SeasonPassUIController&) = delete;

    // The program's one.
    static SeasonPassUIController& Get();

    // "seasonPassOpen", the open sound, the season-pass screen; then the callback.
    void OpenSeasonScreen(std::function<void()> callback = {});
    // Nothing with premium; else the purchase dialog as a plain purchase screen
    // (the one opened before, if still open, is closed).
    void OpenSeasonPassBuyScreen();
    void CloseSeasonPassBuyScreen();
    // A milestone (0-based) was reached.
    void ShowPassPurchaseReminder(int32_t tier);
    void HandleGoalClaimPressed() {}
    void HandleRewardPressed() {}
    void HandleRewardClaimPressed() {}

    bool reminderPending() const { return _reminderPending; }
    int32_t tierCounter() const { return _tierCounter; }
    SeasonPassPurchaseDialog* currentPurchaseDialog() const { return _currentSeasonPassPurchaseDialog.Get(); }
    // Drops a pending reminder and the held dialog (a game reset, tests).
    void Reset();

    // The reminder's story sequence name for a month (1..12) and a milestone (1-based).
    static std::string ReminderName(int32_t month, int32_t milestone);

private:
    Engine::Async<> ReminderRoutine(int32_t tier, Engine::CancellationToken token);
    void ChooseFromList(int32_t tier, const std::vector<SeasonPassPurchaseReminderPlotPoint>& entries,
                        int32_t lastIndex);
    void FallbackChoice(const SeasonPassChallengeSettings& settings, int32_t tier, int32_t lastIndex);
    bool PlayByName(const std::string& name);

    bool _reminderPending = false;
    int32_t _tierCounter = 0;
    std::unique_ptr<Engine::CancellationTokenSource> _reminder;
    Engine::Ref<SeasonPassPurchaseDialog> _currentSeasonPassPurchaseDialog;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
