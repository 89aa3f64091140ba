/*
 * Fills two kinds of animated multiplier text: one sets a new value beside an old one, the other
 * shows a single value. The overloads taking a business or a character only look up the numbers
 * and forward to the overload taking plain multipliers. That one writes the texts, stores the
 * completion and fires the animator's "Show" trigger. HandleAnimationComplete later calls the
 * stored completion, so the end of the animation has to reach it.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "map/UpgradeFloatingText.h"

#include "core/text/FormattingUtilities.h"
#include "economy/business/Business.h"
#include "economy/ports/ICharacter.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Wiring.h"

namespace {

// With no animator set, Setup and Run still finish, but no animation starts whose end could report
// completion.
void Trigger(Engine::Animator* animator, std::string_view name) {
    if (animator != nullptr)
        animator->SetTrigger(name);
}

}  // namespace

// The PerkIconTable tag makes this a different instantiation from any other wired function of the
// same signature. The slot may be empty, so Run tests it before calling.
std::function<std::shared_ptr<const Engine::Sprite>(UpgradePerkType)>& UpgradeFloatingText::perkIcon() {
    return Engine::Wired<std::function<std::shared_ptr<const Engine::Sprite>(UpgradePerkType)>,
                         struct PerkIconTable>("map");
}

void UpgradeFloatingText::RegisterType() {
    Engine::Fields::Register<UpgradeFloatingText, Engine::SerializableComponent>(
        "UpgradeFloatingText", {Engine::Fields::Field("animator", &UpgradeFloatingText::animator),
                                Engine::Fields::Field("icon", &UpgradeFloatingText::icon),
                                Engine::Fields::Field("text", &UpgradeFloatingText::text),
                                Engine::Fields::Field("oldText", &UpgradeFloatingText::oldText)});
}

void UpgradeFloatingText::Setup() {
    Trigger(animator.Get(), "Hide");
}

// Expects the upgrade to be applied already: at level 3 the new text takes the multiplier of level
// 3 and the old text that of level 2.
void UpgradeFloatingText::Run(Business& business, UpgradePerkType type, std::function<void()> onComplete) {
    const int32_t level = business.cardUpgradeLevel();
    if (type == UpgradePerkType::TimerReduction)
        Run(type, business.GetBusinessTimerReductionMultiplier(level),
            business.GetBusinessTimerReductionMultiplier(level - 1), std::move(onComplete));
    else if (type == UpgradePerkType::Payout)
        Run(type, business.GetBusinessPayoutMultiplier(level),
            business.GetBusinessPayoutMultiplier(level - 1), std::move(onComplete));
}

void UpgradeFloatingText::Run(const ICharacter& character, UpgradePerkType type,
                              std::function<void()> onComplete) {
    switch (type) {
        case UpgradePerkType::Payout:
            Run(type, character.GetPayoutMultiplier(), character.GetPreviousPayoutMultiplier(),
                std::move(onComplete));
            break;
        case UpgradePerkType::TimerReduction:
            Run(type, character.GetTimerReductionMultiplier(),
                character.GetPreviousTimerReductionMultiplier(), std::move(onComplete));
            break;
        case UpgradePerkType::Discount:
            Run(type, character.GetDiscountMultiplier(), character.GetDiscountMultiplier(),
                std::move(onComplete));
            break;
        case UpgradePerkType::TapPower:
            Run(type, character.GetTapPowerMultiplier(), character.GetPreviousTapPowerMultiplier(),
                std::move(onComplete));
            break;
        // Reward lands here as well, so a reward can only be shown through the overload that takes
        // its multipliers directly.
        default:
            break;
    }
}

void UpgradeFloatingText::Run(UpgradePerkType type, double multiplier, double oldMultiplier,
                              std::function<void()> onComplete) {
    if (Engine::RichText* now = text.Get())
        now->SetText("x" + FormattingUtilities::GetFormattedMultiplier(multiplier));
    if (Engine::RichText* before = oldText.Get())
        before->SetText("x" + FormattingUtilities::GetFormattedMultiplier(oldMultiplier));
    // A reward, an empty lookup or a null sprite leaves the image's current sprite in place; the
    // texts and the animation go ahead regardless.
    if (type != UpgradePerkType::Reward && perkIcon())
        if (Engine::Image* image = icon.Get())
            if (auto sprite = perkIcon()(type))
                image->SetSprite(sprite);
    // Stored before the trigger, so the completion is in place however soon the animation ends. A
    // second Run before that end replaces it, and the first caller is then not called.
    _completeCallback = std::move(onComplete);
    Trigger(animator.Get(), "Show");
}

void UpgradeFloatingText::HandleAnimationComplete() {
    // Calls a copy, because the callback may start another Run, which would otherwise replace the
    // function object while it is executing.
    if (const std::function<void()> callback = _completeCallback)
        callback();
}

void PermanentBonus::RegisterType() {
    Engine::Fields::Register<PermanentBonus, Engine::SerializableComponent>(
        "PermanentBonus", {Engine::Fields::Field("animator", &PermanentBonus::animator),
                           Engine::Fields::Field("text", &PermanentBonus::text)});
}

void PermanentBonus::Setup() {
    // The trigger here is "Hidden", while UpgradeFloatingText uses "Hide"; each name must match
    // its own animator.
    Trigger(animator.Get(), "Hidden");
}

// Formats with FormatDoubles rather than GetFormattedMultiplier, so a change of number format has
// to be checked in both classes.
void PermanentBonus::Run(double multiplier, std::function<void()> onComplete) {
    if (Engine::RichText* shown = text.Get())
        shown->SetText("x" + FormattingUtilities::FormatDoubles(multiplier, true, true, 0, true, false));
    _completeCallback = std::move(onComplete);
    Trigger(animator.Get(), "Show");
}

// Reads only the current level, as there is no old value to show; perk types other than these two
// end without touching the text or the animator.
void PermanentBonus::Run(Business& business, UpgradePerkType type, std::function<void()> onComplete) {
    const int32_t level = business.cardUpgradeLevel();
    if (type == UpgradePerkType::TimerReduction)
        Run(business.GetBusinessTimerReductionMultiplier(level), std::move(onComplete));
    else if (type == UpgradePerkType::Payout)
        Run(business.GetBusinessPayoutMultiplier(level), std::move(onComplete));
}

void PermanentBonus::Run(const ICharacter& character, UpgradePerkType type,
                         std::function<void()> onComplete) {
    switch (type) {
        case UpgradePerkType::Payout:
            Run(character.GetPayoutMultiplier(), std::move(onComplete));
            break;
        case UpgradePerkType::TimerReduction:
            Run(character.GetTimerReductionMultiplier(), std::move(onComplete));
            break;
        case UpgradePerkType::Discount:
            Run(character.GetDiscountMultiplier(), std::move(onComplete));
            break;
        case UpgradePerkType::TapPower:
            Run(character.GetTapPowerMultiplier(), std::move(onComplete));
            break;
        default:
            break;
    }
}

// Copied for the same reason as in UpgradeFloatingText: the callback may call Run and overwrite
// the member.
void PermanentBonus::HandleAnimationComplete() {
    if (const std::function<void()> callback = _completeCallback)
        callback();
}
