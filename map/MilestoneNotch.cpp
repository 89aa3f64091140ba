/*
 * Fills a milestone marker with its icon, count and text colour, and drives its animator between
 * states. The scene references are all optional: a missing one skips its own step and the rest
 * still runs. The count is kept apart from the label, so it can be read back even where there is
 * no text to show it.
 */
#include "map/MilestoneNotch.h"

#include "core/text/FormattingUtilities.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Wiring.h"

std::function<Engine::Color()>& MilestoneNotch::goalTargetTextColor() {
    // The tag struct sets this entry apart from other functions of the same signature wired under
    // "map".
    return Engine::Wired<std::function<Engine::Color()>, struct GoalTargetTextColorTable>("map");
}

bool MilestoneNotch::notchVisible() const {
    const Engine::Node* notch = _notchImage.Get();
    return notch != nullptr && notch->activeSelf();
}

void MilestoneNotch::SetNotchVisible(bool visible) {
    if (Engine::Node* notch = _notchImage.Get())
        notch->SetActive(visible);
}

void MilestoneNotch::UpdateCount(double count) {
    if (Engine::RichText* text = _targetCountDisplay.Get())
        text->SetText(FormattingUtilities::FormatDoubles(count, true, true, 0, true));
    _count = count;
}

void MilestoneNotch::Setup(std::shared_ptr<const Engine::Sprite> sprite, double count) {
    if (Engine::RichText* text = _targetCountDisplay.Get(); text != nullptr && goalTargetTextColor())
        text->color = goalTargetTextColor()();
    // A null sprite is handed on as it is, which replaces the earlier icon.
    if (Engine::Image* icon = _targetIcon.Get())
        icon->SetSprite(std::move(sprite));
    UpdateCount(count);
}

void MilestoneNotch::SetState(State state, bool skipTransitions) {
    Engine::Animator* animator = _animator.Get();
    if (animator == nullptr)
        return;
    const auto value = static_cast<int32_t>(state);
    // From Incomplete (0), a call for Active (1) passes and fires the trigger; a second such call
    // stops here, so the transition does not restart. Skipping bypasses this check.
    if (!skipTransitions && animator->GetInteger("State") == value)
        return;
    // The integer is written before the trigger, so a transition set off by "Update" already reads
    // the new state.
    animator->SetInteger("State", value);
    animator->SetTrigger("Update");
    if (skipTransitions)
        for (int i = 0; i < 3; ++i)
            animator->Advance(100);
}

void MilestoneNotch::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using M = MilestoneNotch;
        F::Register<M, Engine::SerializableComponent>(
            "MilestoneNotch",
            {F::Field("_targetIcon", &M::_targetIcon), F::Field("_notchImage", &M::_notchImage),
             F::Field("_targetCountDisplay", &M::_targetCountDisplay), F::Field("_animator", &M::_animator)});
        return true;
    }();
    (void)once;
}
