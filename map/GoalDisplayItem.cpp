/*
 * Shows one goal in one of two looks, claimable or in progress, chosen anew on each Refresh from
 * CanClaimGoal. Setup stores the goal and fills in what stays fixed for it; the panel then calls
 * Refresh as things change. A press on the claim button disables it and hands the goal to the
 * dialog opener in GoalDisplay::rules(), whose callback refreshes the item again. While no goal is
 * held, SetState and Refresh leave the widgets as they are.
 */
#include "map/GoalDisplayItem.h"

#include <cmath>

#include "core/text/FormattingUtilities.h"
#include "economy/ports/LootService.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "goals/ports/TrackedGoals.h"
#include "map/GoalDisplay.h"
#include "ui/ProgressBar.h"

namespace {

constexpr double kDecimalsFrom = 10000;

std::string Short(double value, bool symbol, int32_t decimals) {
    return FormattingUtilities::FormatDoubles(value, true, symbol, decimals, true);
}

// The limit itself is excluded: 10000 gets no decimals, 10001 gets one.
int32_t DecimalsFor(double value) {
    return value > kDecimalsFrom ? 1 : 0;
}

void SetActive(Engine::Component* component, bool active) {
    if (component != nullptr)
        component->node()->SetActive(active);
}

}  // namespace

std::string GoalDisplayItem::ProgressText(double current, double required) {
    std::string currentText = Short(current, true, DecimalsFor(current));
    std::string requiredText = Short(required, true, DecimalsFor(required));
    // A large goal almost reached could look complete: 1,230,000 of 1,240,000 is 1.2 million on
    // both sides at one decimal, but 1.23 against 1.24 at two. Goals up to 10000 never take this
    // branch. The literal 1 equals DecimalsFor(required) here, since required is above the limit.
    if (required > kDecimalsFrom && currentText == requiredText &&
        Short(current, false, DecimalsFor(current)) == Short(required, false, 1)) {
        currentText = Short(current, true, 2);
        requiredText = Short(required, true, 2);
    }
    return currentText + "/" + requiredText;
}

void GoalDisplayItem::Awake() {
    if (Engine::Button* button = _claimButton.Get())
        _claimClick = button->onClick.Subscribe([this] { HandleClaimButtonPressed(); });
}

// The title and the goal icon's sprite are set only here, so a different goal must come through
// Setup, not Refresh. With null the old goal is dropped and the widgets keep their content;
// GoalDisplay hides the node in that case.
void GoalDisplayItem::Setup(std::shared_ptr<TrackedGoal> goal) {
    _goalTargetData = std::move(goal);
    if (!_goalTargetData)
        return;
    if (Engine::RichText* title = _titleText.Get())
        title->SetText(_goalTargetData->GetRequirementText());
    if (Engine::Image* icon = _goalIcon.Get())
        icon->SetSprite(_goalTargetData->GetGoalIcon(false));
    SetState("Opened");
    Refresh();
}

void GoalDisplayItem::SetState(const std::string& trigger) {
    Engine::Animator* animator = _animator.Get();
    if (!_goalTargetData || animator == nullptr)
        return;
    // The flag is set before the trigger, so the transition it starts sees this goal's readiness
    // and not that of the goal shown before.
    animator->SetBool("isReady", _goalTargetData->CanClaimGoal());
    animator->SetTrigger(trigger);
}

void GoalDisplayItem::Refresh() {
    if (!_goalTargetData)
        return;
    const bool claimable = _goalTargetData->CanClaimGoal();
    if (Engine::Animator* animator = _animator.Get())
        animator->SetBool("isReady", claimable);
    Engine::Image* rewardIcon = _rewardIcon.Get();
    if (rewardIcon)
        rewardIcon->SetSprite(_goalTargetData->GetRewardIcon());
    if (claimable) {
        SetActive(_progressBar.Get(), false);
        SetActive(_goalIcon.Get(), false);
        SetActive(rewardIcon, false);
        if (Engine::Button* button = _claimButton.Get()) {
            button->node()->SetActive(true);
            // Undoes the disabling done by HandleClaimButtonPressed, so a goal still claimable
            // after the dialog closes can be pressed again.
            button->SetInteractable(true);
        }
        if (Engine::Image* backing = _unclaimedGoalBacking.Get())
            backing->SetEnabled(false);
        if (Engine::Image* claimIcon = _claimButtonRewardIcon.Get())
            claimIcon->SetSprite(_goalTargetData->GetRewardIcon());
        return;
    }
    // Reverses what the claimable branch switched, because the same item is reused for the next
    // goal.
    if (Engine::Image* backing = _unclaimedGoalBacking.Get())
        backing->SetEnabled(true);
    SetActive(_goalIcon.Get(), true);
    SetActive(rewardIcon, true);
    SetActive(_progressBar.Get(), true);
    SetActive(_claimButton.Get(), false);
    double current = 0;
    // Also writes the current amount through its reference argument, so it has to run before the
    // share and the text are worked out.
    const double required = _goalTargetData->GetRequiredAmount(current);
    if (ProgressBar* bar = _progressBar.Get()) {
        // 250 of 1000 gives 0.25. A requirement of zero or less counts as full, which avoids
        // dividing by zero, and a share that is not finite, such as infinity over infinity, is
        // drawn as an empty bar.
        const double share = required > 0 ? current / required : 1.0;
        bar->SetProgress(std::isfinite(share) ? static_cast<float>(share) : 0.0f);
    }
    if (Engine::RichText* text = _progressText.Get())
        text->SetText(ProgressText(current, required));
}

void GoalDisplayItem::HandleClaimButtonPressed() {
    Engine::Button* button = _claimButton.Get();
    // Disabled before anything else, so a quick second press does not open a second dialog.
    if (button)
        button->SetInteractable(false);
    // No dialog will open, so no callback will come to enable the button; it is enabled again
    // here.
    if (!_goalTargetData || !GoalDisplay::rules().openGoalClaimedDialog) {
        if (button)
            button->SetInteractable(true);
        return;
    }
    if (LootService* loot = LootService::instance())
        loot->InterruptBreakpointSequences();
    // The dialog may outlast this item, so the callback holds a Ref and does nothing once the item
    // is gone.
    const Engine::Ref<GoalDisplayItem> self(this);
    GoalDisplay::rules().openGoalClaimedDialog(_goalTargetData, [self] {
        if (GoalDisplayItem* item = self.Get())
            item->Refresh();
    });
}

ProgressBar* GoalDisplayItem::progressBar() const {
    return _progressBar.Get();
}
Engine::RichText* GoalDisplayItem::progressText() const {
    return _progressText.Get();
}
Engine::Button* GoalDisplayItem::claimButton() const {
    return _claimButton.Get();
}

// Registers on the first call only; GoalDisplay::RegisterType calls this too, so the order of the
// two does not matter.
void GoalDisplayItem::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using G = GoalDisplayItem;
        F::Register<G, Engine::SerializableComponent>(
            "GoalDisplayItem",
            {F::Field("_titleText", &G::_titleText), F::Field("_goalIcon", &G::_goalIcon),
             F::Field("_rewardIcon", &G::_rewardIcon),
             F::Field("_unclaimedGoalBacking", &G::_unclaimedGoalBacking),
             F::Field("_progressBar", &G::_progressBar), F::Field("_progressText", &G::_progressText),
             F::Field("_claimButton", &G::_claimButton),
             F::Field("_claimButtonRewardIcon", &G::_claimButtonRewardIcon),
             F::Field("_animator", &G::_animator)});
        return true;
    }();
    (void)once;
}
