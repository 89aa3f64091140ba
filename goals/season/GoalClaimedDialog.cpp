/*
 * Works out how a claimed goal's reward is worded and pictured, then shows it and passes the goal
 * on when the dialog closes. PresentGoalClaim turns the goal and the facts into a
 * GoalClaimPresentation without touching the dialog. Setup stores that result, fills the labels
 * and icons from it and starts the sparkle for a new character. The claim button merely closes the
 * dialog; OnClosed is where the completion runs, so Setup has to come before closing for anything
 * to be handed over.
 */
#include "goals/season/GoalClaimedDialog.h"

#include <cmath>

#include "core/text/FormattingUtilities.h"
#include "data/records/CrateItemKinds.h"
#include "economy/records/CharacterData.h"
#include "engine/Fields.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"
#include "goals/records/GoalTargetData.h"
#include "rewards/records/CrateData.h"
#include "ui/DialogParts.h"

namespace {

std::string Amount(double amount) {
    // Infinity and NaN are written as "0" instead of reaching the formatter.
    if (!std::isfinite(amount))
        return "0";
    return FormattingUtilities::FormatDoubles(amount, true, false, 2, true, false);
}

std::string Text(const GoalClaimFacts& facts, const char* key) {
    return facts.text ? facts.text(key) : std::string();
}

}  // namespace

// The first reward found wins, in the order character, crate, item asset, currency, description. A
// goal with both a character and a currency is therefore presented by its character alone.
GoalClaimPresentation PresentGoalClaim(GoalTargetData& goal, const GoalClaimFacts& facts) {
    using Kind = GoalClaimPresentation::Kind;
    GoalClaimPresentation shown;
    shown.title = Text(facts, "goalClaimedTitle");
    // RewardAmount is read only when the amount is set; otherwise zero stands in and the currency
    // branch below is not reached.
    const double amount = goal._rewardAmount.isSet() ? goal.RewardAmount() : 0;
    // Fills in the card wording but leaves precalculatedRewardAmount alone. An owned character's
    // cards thus keep kNoAmount, while the item branch stores its own count. A count of 0 or 1
    // takes the single text, 2 the multiple one.
    const auto cards = [&](double count, const std::string& of) {
        shown.kind = Kind::Cards;
        shown.footer =
            FormatGoalText(Text(facts, count > 1 ? "goalClaimedCardsMultiple" : "goalClaimedCardsSingle"),
                           {Amount(count), of});
        shown.showCardIcon = true;
        shown.showRewardImage = false;
    };
    const auto description = [&] {
        shown.kind = Kind::Description;
        shown.footer = goal._rewardDescription.GetLocalized();
        shown.showRewardImage = false;
    };
    if (const std::shared_ptr<AbstractCharacterData> character = goal.rewardCharacter()) {
        const std::string name =
            facts.characterName ? facts.characterName(*character) : character->GetDataName();
        // Without the owned fact the character is treated as new. The goal's flag is written in
        // both branches, so a value from an earlier presentation does not linger.
        if (facts.owned && facts.owned(*character)) {
            goal.characterRewardIsCards = true;
            cards(facts.cardsForOwned ? facts.cardsForOwned(*character) : 0, name);
        } else {
            goal.characterRewardIsCards = false;
            shown.kind = Kind::NewCharacter;
            shown.showLock = true;
            shown.footer = FormatGoalText(Text(facts, "goalClaimedNewCharacter"), {name});
        }
        return shown;
    }
    if (const std::shared_ptr<CrateData> crate = goal.rewardCrate()) {
        shown.kind = Kind::Crate;
        shown.footer = FormatGoalText(Text(facts, "goalClaimedCrate"), {crate->displayName()});
        return shown;
    }
    if (!goal._rewardAssetReference.path().empty()) {
        auto& reference = goal._rewardAssetReference;
        // A path whose asset is not available falls through to the currency or the description
        // instead of showing an empty card.
        if (const auto item = reference.asset()) {
            const double quantity = item->GetRewardItemQuantity();
            // Rounded down before display, so the text and the completion get the same whole
            // number: 2.7 becomes 2, and a negative or non-finite quantity becomes 0.
            shown.precalculatedRewardAmount =
                std::isfinite(quantity) && quantity >= 0 ? std::floor(quantity) : 0;
            const IProgressData* of = item->asset();
            cards(shown.precalculatedRewardAmount, of ? of->GetDisplayName() : std::string());
            return shown;
        }
    }
    const UserDataCurrency currency = goal._rewardCurrency;
    // A currency without a set amount has nothing to count, so the goal's own description is
    // shown.
    if (currency == UserDataCurrency::None || !goal._rewardAmount.isSet()) {
        description();
        return shown;
    }
    shown.kind = Kind::Currency;
    shown.currency = currency;
    shown.precalculatedRewardAmount = amount;
    const std::string name = facts.currencyName ? facts.currencyName(currency) : std::string();
    // Cash and liquor use the single text whatever the amount; ZoltCoins switch to the multiple
    // text above 1. Another currency has no key and gets an empty footer, though it is still
    // presented as a currency.
    const char* key = nullptr;
    if (currency == UserDataCurrency::Cash || currency == UserDataCurrency::Liquor)
        key = "goalClaimedCurrencySingle";
    else if (currency == UserDataCurrency::ZoltCoins)
        key = amount > 1 ? "goalClaimedCurrencyMultiple" : "goalClaimedCurrencySingle";
    shown.footer = key ? FormatGoalText(Text(facts, key), {Amount(amount), name}) : std::string();
    return shown;
}

GoalClaimedDialog::Game& GoalClaimedDialog::game() {
    return Engine::Wired<Game>("goals");
}

void GoalClaimedDialog::Setup(std::shared_ptr<GoalTargetData> goal, Complete complete) {
    // Without a facts hook, empty facts are used: texts come out empty and a reward character
    // counts as not owned.
    Setup(std::move(goal), std::move(complete), game().facts ? game().facts() : GoalClaimFacts());
}

void GoalClaimedDialog::Setup(std::shared_ptr<GoalTargetData> goal, Complete complete,
                              const GoalClaimFacts& facts) {
    _goalTargetData = std::move(goal);
    _complete = std::move(complete);
    // Reset before the null check, so a Setup without a goal cannot keep the amount of an earlier
    // one. Such a dialog leaves its labels untouched and calls no completion when it closes.
    _precalculatedRewardAmount = GoalClaimPresentation::kNoAmount;
    if (_goalTargetData == nullptr)
        return;
    _presentation = PresentGoalClaim(*_goalTargetData, facts);
    _precalculatedRewardAmount = _presentation.precalculatedRewardAmount;
    DialogParts::SetLabel(_titleText, _presentation.title);
    DialogParts::SetLabel(_footerText, _presentation.footer);
    if (Engine::Node* lock = _lockIcon.Get())
        lock->SetActive(_presentation.showLock);
    if (Engine::Node* card = _cardIcon.Get())
        card->SetActive(_presentation.showCardIcon);
    DialogParts::SetShown(_rewardIcon, _presentation.showRewardImage);

    // The reward's picture: a new character's head, else the game's picture.
    using Kind = GoalClaimPresentation::Kind;
    if (_presentation.kind == Kind::NewCharacter) {
        // Only a CharacterData supplies a head sprite here; for another kind of character the
        // image keeps the sprite it had.
        if (const auto character =
                std::dynamic_pointer_cast<CharacterData>(_goalTargetData->rewardCharacter()))
            AddRewardIcon(character->defaultHeadSprite());
        _sparkle = StartRoutine(Sparkle());
    } else if (_presentation.kind == Kind::Crate || _presentation.kind == Kind::Currency) {
        // Cards and descriptions hide the reward image, so no picture is asked for them.
        if (game().rewardSprite)
            AddRewardIcon(game().rewardSprite(_presentation, *_goalTargetData));
    }
    AllowBackButtonDuringPlotPoints(DEFAULT_BACKBUTTON_DELAY);
}

void GoalClaimedDialog::AddRewardIcon(std::shared_ptr<const Engine::Sprite> sprite) {
    if (Engine::Image* image = _rewardIcon.Get())
        image->SetSprite(std::move(sprite));
}

Engine::Routine GoalClaimedDialog::Sparkle() {
    // A zero or negative delay skips the wait, and the trigger is set without yielding.
    if (_playSparkleDelay > 0)
        co_yield Engine::WaitForSeconds{double(_playSparkleDelay)};
    if (Engine::Animator* animator = _sparkleAnimator.Get())
        animator->SetTrigger("Sparkle");
}

void GoalClaimedDialog::Awake() {
    _claimClick = DialogParts::OnClick(_claimButtonButton, [this] {
        // A click after the dialog has closed is ignored. The handler does not complete the goal
        // itself, so closing by another way gives the same result.
        if (!isClosed())
            Close();
    });
}

void GoalClaimedDialog::OnClosed() {
    // Held: the completion may open the crate dialog, and the goal is forgotten first.
    std::shared_ptr<GoalTargetData> goal = std::move(_goalTargetData);
    // Goal and completion are moved into locals, so a second call finds no goal and cannot
    // complete it twice.
    Complete complete = std::move(_complete);
    _goalTargetData = nullptr;
    float x = 0, y = 0;
    // The position is read before the base class closes the dialog; without a rect the completion
    // gets 0, 0.
    if (const Engine::RectTransform* rect = Engine::RectTransform::Of(_claimButton.Get())) {
        const Engine::Vector3 at = rect->transform()->position();
        x = at.x;
        y = at.y;
    }
    const double amount = _precalculatedRewardAmount;
    // From here on only locals are used, so the completion does not depend on the dialog's members
    // after the base has closed it.
    DialogBase::OnClosed();
    if (goal != nullptr && complete)
        complete(std::move(goal), false, x, y, amount);
}

void GoalClaimedDialog::RegisterType() {
    // The static initialiser runs once, so repeated calls do not register the type again.
    static const bool once = [] {
        using Engine::Fields;
        using D = GoalClaimedDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "GoalClaimedDialog",
            {Fields::Field("_titleText", &D::_titleText), Fields::Field("_footerText", &D::_footerText),
             Fields::Field("_rewardIcon", &D::_rewardIcon), Fields::Field("_cardIcon", &D::_cardIcon),
             Fields::Field("_claimButton", &D::_claimButton),
             Fields::Field("_claimButtonButton", &D::_claimButtonButton),
             Fields::Field("_lockIcon", &D::_lockIcon),
             Fields::Field("_sparkleAnimator", &D::_sparkleAnimator),
             Fields::Field("_playSparkleDelay", &D::_playSparkleDelay, 1.0f)});
        return true;
    }();
    (void)once;
}
