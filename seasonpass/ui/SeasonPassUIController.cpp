/*
 * Opens and closes the season-pass screen and the purchase dialog, and plays at most one purchase
 * reminder for a burst of reached milestones. The first ShowPassPurchaseReminder call starts a
 * routine, and calls that arrive while it waits only raise a counter. When the game is quiet, the
 * routine picks a plot point for the range from the first milestone up to that milestone plus the
 * counter, from the configured list or else by a built name. PlayByName then hands it to the
 * sequence queue. Reset and the destructor cancel a waiting routine, which works on this object's
 * members.
 */
#include "seasonpass/ui/SeasonPassUIController.h"

#include <limits>
#include <utility>

#include "core/Debug.h"
#include "engine/Wiring.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/SeasonPassHudUtility.h"
#include "seasonpass/ui/SeasonPassPurchaseDialog.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

using Moorfield::Core::Debug;

namespace {

// The months as the game's fixed culture ("en-US") names them.
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

}  // namespace

SeasonPassUIController& SeasonPassUIController::Get() {
    return Engine::Wired<SeasonPassUIController>("seasonpass");
}

SeasonPassUIController::~SeasonPassUIController() {
    if (_reminder)
        _reminder->Cancel();
}

// Cancelling alone would leave the pending flag set, and later reminders would then only be
// counted and never started. The counter is cleared too, so the next burst starts from its own
// milestone.
void SeasonPassUIController::Reset() {
    if (_reminder)
        _reminder->Cancel();
    _reminder.reset();
    _reminderPending = false;
    _tierCounter = 0;
    _currentSeasonPassPurchaseDialog = nullptr;
}

// Builds the key under which the plot point is looked up, so spacing and wording must match the
// story data exactly. Month 3 and milestone 5 give "SeasonPass March - Purchase Reminder
// (Milestone 5)". A month outside 1 to 12 leaves the name blank.
std::string SeasonPassUIController::ReminderName(int32_t month, int32_t milestone) {
    const char* name = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
    return std::string("SeasonPass ") + name + " - Purchase Reminder (Milestone " +
           std::to_string(milestone) + ")";
}

// --- the screen and the purchase dialog ------------------------------------------------------------

void SeasonPassUIController::OpenSeasonScreen(std::function<void()> callback) {
    const SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
    SeasonPassSources::Get().GameAction("seasonPassOpen", SeasonPassUtility::GetSeasonPassId(), "", "");
    hooks.PlayOpenMenu();
    if (hooks.showScreen)
        hooks.showScreen(ScreenID::SeasonPass);
    else
        Debug::LogError("#UI# Unable to open SeasonPass: no screen manager");
    // Runs right after the request to show the screen, and also when there is no screen manager,
    // so it does not tell the caller that the screen is open.
    if (callback)
        callback();
}

void SeasonPassUIController::OpenSeasonPassBuyScreen() {
    if (SeasonPassUtility::HasPremiumPass())
        return;
    const auto& show = SeasonPassUiHooks::Get().showDialogSync;
    if (!show) {
        Debug::LogError(std::string("#UI# Unable to open ") + kPurchaseDialogKey + ": no screen manager");
        return;
    }
    show(kPurchaseDialogKey, false, false, [this](Engine::Component* component) {
        auto* dialog = dynamic_cast<SeasonPassPurchaseDialog*>(component);
        if (dialog == nullptr) {
            Debug::LogError(std::string("#UI# ") + kPurchaseDialogKey + " is not a purchase dialog");
            return;
        }
        const Engine::Ref<SeasonPassPurchaseDialog> opened(dialog);
        dialog->Setup(false, false);
        // An earlier dialog that is still open is closed, so two do not stay up together; the
        // comparison keeps a reused dialog from closing itself. The new one is stored last, so
        // code that runs during the close still finds the previous one in the field.
        if (SeasonPassPurchaseDialog* previous = _currentSeasonPassPurchaseDialog.Get();
            previous != nullptr && previous != opened.Get() && !previous->isClosed())
            previous->HandleCloseButtonPress();
        _currentSeasonPassPurchaseDialog = opened;
    });
}

void SeasonPassUIController::CloseSeasonPassBuyScreen() {
    // The field is emptied before the dialog is closed, so a nested call made from the close
    // handler finds nothing to close a second time.
    const Engine::Ref<SeasonPassPurchaseDialog> held =
        std::exchange(_currentSeasonPassPurchaseDialog, nullptr);
    if (SeasonPassPurchaseDialog* dialog = held.Get(); dialog != nullptr && !dialog->isClosed())
        dialog->HandleCloseButtonPress();
}

// --- the purchase reminders ------------------------------------------------------------------------

void SeasonPassUIController::ShowPassPurchaseReminder(int32_t tier) {
    // A later call's own tier is not used: each call counts as one more milestone after the first.
    // The counter stops at its maximum instead of overflowing.
    if (_reminderPending) {
        if (_tierCounter < std::numeric_limits<int32_t>::max())
            ++_tierCounter;
        return;
    }
    if (SeasonPassUtility::HasPremiumPass())
        return;
    if (!SeasonPassUiHooks::Get().ServiceExists() || !SeasonPassSources::Get().Settings())
        return;
    if (tier < 0) {
        Debug::LogWarning("#SeasonPass# a purchase reminder for milestone " + std::to_string(tier) +
                          " is ignored");
        return;
    }
    _reminder = std::make_unique<Engine::CancellationTokenSource>();
    // Set before the routine starts, so a call made while it runs is counted instead of starting a
    // second one.
    _reminderPending = true;
    ReminderRoutine(tier, _reminder->Token()).Forget();
}

Engine::Async<> SeasonPassUIController::ReminderRoutine(int32_t tier, Engine::CancellationToken token) {
    // Waiting a frame gathers the calls made for several milestones at once into a single
    // reminder.
    co_await Engine::NextFrame(token);
    co_await Engine::WaitUntil(
        [] {
            SeasonPassController* controller = SeasonPassUiHooks::Get().Controller();
            return controller == nullptr || controller->GetUnclaimedTasks().empty();
        },
        token);
    co_await Engine::WaitUntil([] { return !SeasonPassUiHooks::Get().IsSequenceActive(); }, token);
    co_await Engine::WaitUntil([] { return SeasonPassUiHooks::Get().IsSafeForPlotPoint(); }, token);
    // Read after the waits, since the settings present when the reminder was requested may have
    // changed by now.
    const auto settings = SeasonPassSources::Get().Settings();
    const int32_t lastIndex = SeasonPassUtility::GetLastMilestoneIndex();
    if (settings && lastIndex != SeasonPassUtility::kNoMilestone) {
        const auto& screen = settings->PurchaseScreenData();
        if (screen && !screen->PurchaseReminderPlotpoints().empty())
            ChooseFromList(tier, screen->PurchaseReminderPlotpoints(), lastIndex);
        else
            FallbackChoice(*settings, tier, lastIndex);
    }
    // Cleared only after the choice, which still reads the counter.
    _reminderPending = false;
    _tierCounter = 0;
}

void SeasonPassUIController::ChooseFromList(int32_t tier,
                                            const std::vector<SeasonPassPurchaseReminderPlotPoint>& entries,
                                            int32_t lastIndex) {
    // The burst covers the indices from tier to reached, while an entry's Tier counts from 1. With
    // tier 3 and a counter of 2, reached is 5, so entries with Tier 4, 5 and 6 qualify. A
    // last-tier entry qualifies once reached is at least lastIndex. The list is walked from its
    // end, so later entries win, and an entry the queue turns down gives way to the one before it.
    const int64_t reached = int64_t(tier) + _tierCounter;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!entry->IsPlotpointNameValid() || !entry->IsValidTier())
            continue;
        if (!entry->IsLastTier() && int64_t(entry->Tier) - 1 > reached)
            continue;
        if (entry->IsLastTier() && reached < lastIndex)
            continue;
        if (!entry->IsLastTier() && int64_t(entry->Tier) - 1 < tier)
            continue;
        if (PlayByName(*entry->PlotpointName))
            return;
    }
}

void SeasonPassUIController::FallbackChoice(const SeasonPassChallengeSettings& settings, int32_t tier,
                                            int32_t lastIndex) {
    const int64_t index = int64_t(tier) + _tierCounter;
    if (index == lastIndex) {
        if (const auto& name = settings.PurchaseReminderPlotpoint(); name && !name->empty())
            PlayByName(*name);
        return;
    }
    // Past the last milestone there is no reminder. This also keeps the cast below in range, as
    // index + 1 is now at most lastIndex.
    if (index > lastIndex)
        return;
    const auto& hooks = SeasonPassUiHooks::Get();
    const int32_t month = SeasonPassSources::Get().Now().Month();
    // Tries the highest reached milestone first and goes down to the one that started the burst:
    // tier 3 with a counter of 2 looks for milestones 6, 5 and 4, and stops at the first that
    // exists and is queued.
    for (int64_t at = index; at >= tier; --at) {
        const std::string name = ReminderName(month, int32_t(at + 1));
        if (hooks.hasPlotPoint && hooks.hasPlotPoint(name) && PlayByName(name))
            return;
    }
}

bool SeasonPassUIController::PlayByName(const std::string& name) {
    const auto& queue = SeasonPassUiHooks::Get().queueSequence;
    if (!queue)
        return false;
    // The name is captured by value, because the queue may run this long after the caller's string
    // is gone. Each path has to lead to end, which tells the queue that the sequence is over; with
    // a player present, that happens when the plot point finishes.
    return queue(name, kReminderTimeoutSeconds, [name](std::function<void()> end) {
        // Premium bought while the reminder waited in the queue: nothing shows.
        if (SeasonPassUtility::HasPremiumPass()) {
            if (end)
                end();
            return;
        }
        const auto& play = SeasonPassUiHooks::Get().playPlotPoint;
        if (!play) {
            if (end)
                end();
            return;
        }
        play(name, [end] {
            if (end)
                end();
        });
    });
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
