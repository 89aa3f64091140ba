/*
 * Shows the rewards left over from an ended pass and gives them to the player when the dialog
 * closes. Setup runs once and fills the texts, reward cards, collect button and background.
 * SetupRewards keeps the milestone rewards for giving and a separate merged list of items for the
 * cards, so merging does not alter what is given. Collecting, the back button and any other
 * closing all lead to GiveRewards, whose flag lets it act a single time.
 */
#include "seasonpass/ui/SeasonPassForceRewardDialog.h"

#include <cmath>
#include <utility>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/SeasonPassHudTexts.h"
#include "seasonpass/ui/SeasonPassHudUtility.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

using Features::SeasonPassHudUtility;
using Features::SeasonPassUiHooks;
using Features::SeasonPassUtility;
using Moorfield::Core::Debug;

namespace {

// Two items share a card only if both type and name match: type 3 named Coins gives "3/Coins". The
// number holds no slash, so a slash in the name cannot make two different items look alike.
std::string ItemKey(const CrateItemDataBase& item) {
    return std::to_string(int(item.GetCrateContentType())) + "/" + item.GetRewardName();
}

// Infinity and not-a-number would make no sensible text, so they show as 0.
std::string Amount(double quantity) {
    if (!std::isfinite(quantity))
        return "0";
    return FormattingUtilities::GetFormattedNumber(quantity, false);
}

}  // namespace

// --- the card ------------------------------------------------------------------------------------

void SeasonPassRewardCard::RegisterType() {
    using F = Engine::Fields;
    using C = SeasonPassRewardCard;
    F::Register<C, Engine::SerializableComponent>(
        "SeasonPassRewardCard", {F::Field("_icon", &C::_icon), F::Field("_nameText", &C::_nameText),
                                 F::Field("_amountText", &C::_amountText)});
}

void SeasonPassRewardCard::Setup(const CrateItemDataBase& item, double quantity) {
    if (Engine::RichText* name = _nameText.Get())
        name->SetText(item.GetRewardName());
    if (Engine::RichText* amount = _amountText.Get())
        amount->SetText("x" + Amount(quantity));
    if (Engine::Image* icon = _icon.Get()) {
        // The hook may be unset, which is the same as finding no picture. An icon that already has
        // a sprite from the blueprint then keeps it.
        const auto& picture = SeasonPassUiHooks::Get().itemIcon;
        std::shared_ptr<const Engine::Sprite> sprite = picture ? picture(item) : nullptr;
        // Without a picture the card shows its texts only, not an empty shape.
        if (sprite)
            icon->SetSprite(std::move(sprite));
        else if (icon->sprite() == nullptr)
            icon->node()->SetActive(false);
    }
}

// --- the dialog ----------------------------------------------------------------------------------

void SeasonPassForceRewardDialog::RegisterType() {
    using F = Engine::Fields;
    using D = SeasonPassForceRewardDialog;
    F::Register<D, Engine::SerializableComponent>(
        "SeasonPassForceRewardDialog",
        {F::Field("_backgroundGradient", &D::_backgroundGradient),
         F::Field("_descriptionText", &D::_descriptionText), F::Field("_collectButton", &D::_collectButton),
         F::Field("_collectButtonText", &D::_collectButtonText), F::Field("_rewardsArea", &D::_rewardsArea),
         F::Field("_rewardsContainer", &D::_rewardsContainer),
         F::Field("_rewardCardBlueprint", &D::_rewardCardBlueprint),
         F::Field("_alternateSection", &D::_alternateSection),
         F::Field("_alternateMessageText", &D::_alternateMessageText),
         F::Field("_alternateMilestoneCounterText", &D::_alternateMilestoneCounterText)});
}

void SeasonPassForceRewardDialog::Awake() {
    SeasonPassHudUtility::CheckForNull(_backgroundGradient.Get() != nullptr, "_backgroundGradient",
                                       "SeasonPassForceRewardDialog");
    SeasonPassHudUtility::CheckForNull(_descriptionText.Get() != nullptr, "_descriptionText",
                                       "SeasonPassForceRewardDialog");
    SeasonPassHudUtility::CheckForNull(_collectButton.Get() != nullptr, "_collectButton",
                                       "SeasonPassForceRewardDialog");
    SeasonPassHudUtility::CheckForNull(_rewardsContainer.Get() != nullptr, "_rewardsContainer",
                                       "SeasonPassForceRewardDialog");
}

void SeasonPassForceRewardDialog::Setup(std::shared_ptr<const SeasonPassChallengeSettings> settings,
                                        std::vector<std::string> rewardIds) {
    // Leaves before anything is stored, so a later call with settings can still set the dialog up.
    if (!settings) {
        Debug::LogError("#SeasonPass# The forced-reward dialog has no settings of the ended pass.");
        return;
    }
    // SetupRewards adds to its lists and to the container, so a second run would show the cards
    // twice.
    if (_seasonPassChallengeSettings) {
        Debug::LogWarning(
            "#SeasonPass# The forced-reward dialog is set up once; a second set-up is ignored.");
        return;
    }
    // Must be stored before SetupRewards, which reads the settings through this member.
    _seasonPassChallengeSettings = settings;

    const bool nothingToClaim = rewardIds.empty();
    if (Engine::Node* alternate = _alternateSection.Get())
        alternate->SetActive(nothingToClaim);
    // A text that cannot be found leaves the blueprint's wording in place.
    if (nothingToClaim) {
        if (Engine::RichText* text = _descriptionText.Get())
            if (auto description =
                    SeasonPassHudUtility::Text(SeasonPassHudTexts::seasonPassForceClaimAlternateDescription))
                text->SetText(*description);
        if (Engine::RichText* text = _alternateMessageText.Get())
            if (auto message =
                    SeasonPassHudUtility::Text(SeasonPassHudTexts::seasonPassForceClaimAlternateMessage))
                text->SetText(*message);
        if (Engine::RichText* text = _collectButtonText.Get())
            if (auto label =
                    SeasonPassHudUtility::Text(SeasonPassHudTexts::seasonPassForceClaimAlternateButtonText))
                text->SetText(*label);
        if (Engine::RichText* text = _alternateMilestoneCounterText.Get()) {
            const auto record = SeasonPassSources::Get().StatusRepo();
            // The index counts from zero, so index 4 shows 5, and without a record 0 is shown. The
            // cast comes before the addition so that a narrower index cannot overflow.
            const int64_t reached = record ? int64_t(record->currentMilestoneIndex()) + 1 : 0;
            text->SetText(std::to_string(reached));
        }
    }
    SetupRewards(rewardIds);

    const Engine::Ref<SeasonPassForceRewardDialog> self(this);
    _clicks.clear();
    if (Engine::Button* collect = _collectButton.Get())
        _clicks.push_back(collect->onClick.Subscribe([self] {
            if (SeasonPassForceRewardDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
                dialog->RewardPlayer();
        }));

    Engine::Node* background = _backgroundGradient.Get();
    // Read before SetupBackground starts to change the background, so both gradient colours are
    // worked out against the same current colour.
    const Engine::Color current = SeasonPassHudUtility::CurrentColor(background);
    // Detached: Setup returns without waiting for the background, and the rewards can be collected
    // before it is finished.
    SetupBackground(settings->BackgroundImagePatternUrl.value_or(""), settings->BackgroundImagePatternScale,
                    Features::SeasonPassUtility::GetColor(settings->GradientColor1, current),
                    Features::SeasonPassUtility::GetColor(settings->GradientColor2, current))
        .Forget();
}

Engine::Async<> SeasonPassForceRewardDialog::SetupBackground(std::string patternUrl, float patternScale,
                                                             Engine::Color colorA, Engine::Color colorB) {
    Features::SeasonPassGradientLook look;
    look.colorA = colorA;
    look.colorB = colorB;
    look.patternScale = patternScale;
    // The helper's own task is returned. It gets a reference to the node instead of a pointer,
    // since the dialog may close while the work is still running.
    return SeasonPassHudUtility::ApplyGradientWithPattern(
        Engine::Ref<Engine::Node>(_backgroundGradient.Get()), std::move(patternUrl), look);
}

void SeasonPassForceRewardDialog::SetupRewards(const std::vector<std::string>& rewardIds) {
    // The counterpart of the alternate section: one is shown when the other is hidden.
    if (Engine::Node* area = _rewardsArea.Get())
        area->SetActive(!rewardIds.empty());
    if (rewardIds.empty())
        return;
    for (const std::string& id : rewardIds) {
        const MilestoneRewardPtr reward =
            SeasonPassUtility::FreeOrPaidReward(*_seasonPassChallengeSettings, id);
        // An id the settings do not know is dropped here, so it is neither shown nor given.
        if (!reward)
            continue;
        // Repeated ids are taken once: a, a, b leaves two rewards. Without this the same reward
        // would be handed to the rewarder twice.
        bool listed = false;
        for (const MilestoneRewardPtr& held : _unclaimedRewards)
            listed = listed || held->Id() == id;
        if (listed)
            continue;
        _unclaimedRewards.push_back(reward);
        _unclaimedRewardsItems.push_back(_seasonPassRewarder.GenerateCrateReward(*reward));
    }
    for (const auto& generated : _unclaimedRewardsItems) {
        // Generated rewards may carry no item. They get no card, but their milestone reward stays
        // in the list for giving.
        if (!generated.item)
            continue;
        bool merged = false;
        for (auto& shown : _unclaimedRewardsItemsCombined)
            if (ItemKey(*shown.item) == ItemKey(*generated.item)) {
                // Adds to the copy made for display: 50 and then 100 of the same item become one
                // card with 150, placed where the first one stood.
                shown.quantity += generated.quantity;
                merged = true;
                break;
            }
        if (!merged)
            _unclaimedRewardsItemsCombined.push_back(generated);
    }
    Engine::Node* container = _rewardsContainer.Get();
    const std::shared_ptr<Engine::Blueprint> blueprint = _rewardCardBlueprint.asset();
    // Only the display stops here. The rewards are already listed, so closing the dialog still
    // gives them.
    if (container == nullptr || blueprint == nullptr) {
        if (!_unclaimedRewardsItemsCombined.empty())
            Debug::LogError("#SeasonPass# The forced-reward dialog has no reward card to show its rewards.");
        return;
    }
    for (const auto& shown : _unclaimedRewardsItemsCombined) {
        Engine::Node* card = Engine::Documents::Instantiate(*blueprint, container);
        if (auto* view = card != nullptr ? card->GetComponent<SeasonPassRewardCard>() : nullptr)
            view->Setup(*shown.item, shown.quantity);
    }
}

void SeasonPassForceRewardDialog::GiveRewards() {
    // The flag is set before anything is given, so a nested call returns at once. That happens on
    // each collect: RewardPlayer gives, and the closing then calls this again through OnClosed.
    if (std::exchange(_rewarded, true))
        return;
    const auto record = SeasonPassSources::Get().StatusRepo();
    for (const MilestoneRewardPtr& reward : _unclaimedRewards) {
        // Guards against giving a reward that the record already marks as claimed. Without a
        // record the check is skipped and the reward is given.
        if (record && record->HasClaimedReward(reward->Id())) {
            Debug::LogWarning("#SeasonPass# Reward " + reward->Id() + " has already been claimed!");
            continue;
        }
        _seasonPassRewarder.GiveRewardToPlayer(*reward);
    }
    // Saved once after the loop, not after each reward, and also when there was nothing to give.
    SeasonPassUiHooks::Get().SaveData();
}

void SeasonPassForceRewardDialog::RewardPlayer() {
    if (isClosed())
        return;
    // Given before closing, so the player has the rewards by the time the listeners of the closing
    // run.
    GiveRewards();
    Close();
}

void SeasonPassForceRewardDialog::HandleBackButtonPressed() {
    // Going back counts as collecting, so leaving the dialog this way does not forfeit the
    // rewards.
    RewardPlayer();
}

void SeasonPassForceRewardDialog::OnClosed() {
    // Whatever closed the dialog, the forced rewards are given before the base
    // raises onClosed: the map button's handler lets the pass finish and empty its record.
    GiveRewards();
    // Dropped before the base tells its listeners, so no further tap reaches the dialog while they
    // run.
    _clicks.clear();
    DialogBase::OnClosed();
}

void SeasonPassForceRewardDialog::OnDestroy() {
    // Covers a dialog destroyed without having been closed; after a closing the list is already
    // empty.
    _clicks.clear();
    DialogBase::OnDestroy();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
