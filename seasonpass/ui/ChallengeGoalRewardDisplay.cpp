/*
 * Runs one reward card on the season pass bar. Setup takes a milestone reward, has an item
 * generated for it and fills picture, badge and amount from that item; the SetAs methods then
 * choose lock, claim button or checkmark from the paywall and the claim record. A press on the
 * claim button goes to the controller, and the card changes its look only once the record confirms
 * the claim. The item stays null whenever Setup finds nothing to show, which is why code outside
 * Setup tests it. Sources are looked up on each use and may be unset.
 */
#include "seasonpass/ui/ChallengeGoalRewardDisplay.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/Debug.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/ui/UiFields.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"
#include "seasonpass/ui/SeasonPassScreenTexts.h"
#include "seasonpass/ui/SeasonPassScreenUtility.h"
#include "ui/ConfiguredSounds.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

namespace {

using Core::Debug;
constexpr const char* kTag = "#ChallengeGoalRewardDisplay# ";

// Decides only which text format the amount gets. Shard is not included, although
// SetupRewardPicture gives it the same centred layout as the currencies.
bool IsCurrencyReward(CrateContentType type) {
    return type == CrateContentType::Cash || type == CrateContentType::ZoltCoins ||
           type == CrateContentType::Liquors || type == CrateContentType::SeasonPassPoints;
}

}  // namespace

void ChallengeGoalRewardDisplay::Awake() {
    // Collects name and presence together, so that a card with several unassigned parts logs an
    // error for each of them in one pass. Nothing stops afterwards; the other methods test each
    // part before using it.
    const struct {
        const char* name;
        bool present;
    } parts[] = {{"_rewardImage", _rewardImage.Get() != nullptr},
                 {"_rewardAmountText", _rewardAmountText.Get() != nullptr},
                 {"_claimButton", _claimButton.Get() != nullptr},
                 {"_lockIcon", _lockIcon.Get() != nullptr},
                 {"_checkmarkIcon", _checkmarkIcon.Get() != nullptr},
                 {"_newDisplay", _newDisplay.Get() != nullptr},
                 {"_mainButton", _mainButton.Get() != nullptr},
                 {"_costumeTransform", _costumeTransform.Get() != nullptr},
                 {"_rewardInfoLayoutRect", _rewardInfoLayoutRect.Get() != nullptr}};
    for (const auto& part : parts)
        if (!part.present)
            Debug::LogError(std::string(part.name) + " is null. Please assign " + part.name + " to " +
                            node()->name() + ".");
    if (Engine::RichText* label = _claimButtonText.Get()) {
        const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
        const std::string text = SeasonPassScreenTexts::Text(sources.texts ? sources.texts() : nullptr,
                                                             SeasonPassScreenTexts::seasonPassClaimButton);
        // An empty text leaves the label as it was set up on the button, instead of blanking it.
        if (!text.empty())
            label->SetText(text);
    }
    // The handlers capture a Ref instead of this and resolve it on every press, so a click that
    // arrives after the card is gone finds null and does nothing.
    const Engine::Ref<ChallengeGoalRewardDisplay> self(this);
    if (Engine::Button* claim = _claimButton.Get())
        _claimClick = claim->onClick.Subscribe([self] {
            if (ChallengeGoalRewardDisplay* display = self.Get())
                display->HandleClaimPressed();
        });
    if (Engine::Button* main = _mainButton.Get())
        _mainClick = main->onClick.Subscribe([self] {
            if (ChallengeGoalRewardDisplay* display = self.Get())
                display->HandleMainButtonPressed();
        });
}

void ChallengeGoalRewardDisplay::OnDestroy() {
    // Ends the card's interest in both buttons, the counterpart of the two Subscribe calls in
    // Awake.
    _claimClick.Reset();
    _mainClick.Reset();
}

// Gives the button's node, not the button, so that ShowParts can switch the whole object on and
// off. Null when no button is assigned.
Engine::Node* ChallengeGoalRewardDisplay::ClaimButton() const {
    const Engine::Button* claim = _claimButton.Get();
    return claim != nullptr ? claim->node() : nullptr;
}

void ChallengeGoalRewardDisplay::Setup(MilestoneRewardPtr reward) {
    _progressBarReward = std::move(reward);
    // Item and quantity are cleared before the first early return, so a card that is set up again
    // cannot open the info dialog of its previous reward.
    _crateItemData.reset();
    _quantity = 0;
    if (!_progressBarReward) {
        node()->SetActive(false);
        return;
    }
    // Needed for a card that is reused: an earlier Setup with no reward has switched the node off.
    node()->SetActive(true);
    _tier = _progressBarReward->Tier();
    if (_progressBarReward->Rewards().empty())
        return;
    SeasonPassRewarder::Generated generated;
    try {
        // The controller is preferred; without one, a temporary rewarder generates the item, so
        // the card can be filled either way.
        if (const SeasonPassController* controller = SeasonPassScreenSources::Get().Controller())
            generated = controller->GetCrateItem(*_progressBarReward);
        else
            generated = SeasonPassRewarder().GenerateCrateReward(*_progressBarReward);
    } catch (const std::exception& e) {
        // The exception is logged and not passed on. The assignment never took place, so generated
        // still has no item and the check below ends Setup, adding its own warning.
        Debug::LogError(std::string(kTag) + "The reward " + _progressBarReward->Id() +
                        " has no item: " + e.what());
    }
    if (!generated.item) {
        Debug::LogWarning(std::string(kTag) + "Missing Reward");
        return;
    }
    _crateItemData = generated.item;
    // An infinite or NaN quantity would end up in the amount text, so it is replaced by 0.
    _quantity = std::isfinite(generated.quantity) ? generated.quantity : 0;
    // Picture, badge and amount all read _crateItemData, so these calls must stay below its
    // assignment.
    SetupRewardPicture(_progressBarReward->RewardSettingType());
    if (Engine::Node* badge = _newDisplay.Get())
        badge->SetActive(IsNewReward());
    SetupAmountText();
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    // Without the support callback the button is disabled. HandleMainButtonPressed asks the same
    // question again before it opens the dialog.
    if (Engine::Button* main = _mainButton.Get())
        main->SetInteractable(sources.infoDialogSupported && sources.infoDialogSupported(*_crateItemData));
}

// Requires _crateItemData to be set, as it is dereferenced without a test. The item's content type
// picks one of two layouts: an icon in the image, or a card placed in the costume container. The
// track only influences how the card layout aligns the amount.
void ChallengeGoalRewardDisplay::SetupRewardPicture(RewardSettingType track) {
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    const ArtConfigurationData* art = sources.art ? sources.art() : nullptr;
    Engine::Image* image = _rewardImage.Get();
    Engine::RichText* amount = _rewardAmountText.Get();
    const auto currencyLayout = [&](std::shared_ptr<const Engine::Sprite> icon) {
        if (amount != nullptr)
            amount->SetAlignment(Engine::TextAnchor::MiddleCenter);
        if (image != nullptr) {
            // The card layout switches the image off, so a reused card has to switch it on again
            // here.
            image->node()->SetActive(true);
            image->SetSprite(std::move(icon));
        }
    };
    const auto ownIcon = [&]() -> std::shared_ptr<const Engine::Sprite> {
        return sources.rewardIcon ? sources.rewardIcon(*_crateItemData) : nullptr;
    };
    // Takes the getter of a configured icon as a member pointer, so each currency case only names
    // its own. The item's own icon is used instead when the flag asks for it or no art
    // configuration is available.
    const auto generic = [&](std::shared_ptr<Engine::Sprite> (ArtConfigurationData::*icon)() const) {
        return useCurrencyIconFromCrateData || art == nullptr
                   ? ownIcon()
                   : std::shared_ptr<const Engine::Sprite>((art->*icon)());
    };
    const auto cardLayout = [&] {
        // Free aligns right; every other track, Bonus included, aligns left.
        if (amount != nullptr)
            amount->SetAlignment(track == RewardSettingType::Free ? Engine::TextAnchor::MiddleRight
                                                                  : Engine::TextAnchor::MiddleLeft);
        if (image != nullptr)
            image->node()->SetActive(false);
        Engine::Node* container = _costumeTransform.Get();
        if (container == nullptr)
            return false;
        // Clears what an earlier Setup placed, otherwise old and new cards would pile up in the
        // container.
        for (Engine::Node* child : container->children())
            Engine::Node::Destroy(child);
        // False means that nothing was placed, either because no callback is set or because it
        // declined. Only the Card case looks at this result.
        return sources.placeCard && sources.placeCard(*_crateItemData, container);
    };
    switch (_crateItemData->GetCrateContentType()) {
        case CrateContentType::Cash:
            currencyLayout(generic(&ArtConfigurationData::seasonPassGenericCashIcon));
            break;
        case CrateContentType::ZoltCoins:
            currencyLayout(generic(&ArtConfigurationData::seasonPassGenericHCIcon));
            break;
        case CrateContentType::Liquors:
            currencyLayout(generic(&ArtConfigurationData::seasonPassGenericSCIcon));
            break;
        case CrateContentType::Shard:
            currencyLayout(ownIcon());
            break;
        case CrateContentType::SeasonPassPoints:
            // Points have no fallback to the item's own icon: without an art configuration the
            // sprite is null.
            currencyLayout(art != nullptr ? art->seasonPassPointsIcon() : nullptr);
            break;
        // A placed card carries its name and counts, so neither track mirrors it.
        case CrateContentType::Card:
            if (!cardLayout()) {
                Debug::LogError(_crateItemData->GetRewardName() + "____Card type is not implemented");
                return;
            }
            break;
        case CrateContentType::Character:
        case CrateContentType::Repeater:
        case CrateContentType::Costume:
            cardLayout();
            break;
        default:
            Debug::LogError(std::string(kTag) + "No look for the reward type of " + _progressBarReward->Id());
            break;
    }
}

// Limited to unlock items. The claimed test keeps the badge on after the reward has been taken,
// whatever CanReward answers by then.
bool ChallengeGoalRewardDisplay::IsNewReward() const {
    if (!_crateItemData || !_crateItemData->IsUnlock())
        return false;
    const auto record = SeasonPassSources::Get().StatusRepo();
    const bool claimed = record && _progressBarReward && record->HasClaimedReward(_progressBarReward->Id());
    return claimed || _crateItemData->CanReward(UserDataContent::Permanent);
}

void ChallengeGoalRewardDisplay::SetupAmountText() {
    Engine::RichText* amount = _rewardAmountText.Get();
    if (amount == nullptr)
        return;
    // An unlock has no amount to show, so its label is hidden; the branch below must switch it on
    // again for a card that showed an unlock before.
    if (_crateItemData->IsUnlock()) {
        amount->node()->SetActive(false);
        return;
    }
    amount->node()->SetActive(true);
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    const UILocalizationSettings* texts = sources.texts ? sources.texts() : nullptr;
    const UiTextKey key = IsCurrencyReward(_crateItemData->GetCrateContentType())
                              ? SeasonPassScreenTexts::seasonPassCurrencyRewardFormatText
                              : SeasonPassScreenTexts::seasonPassRewardFormatText;
    // Without localized texts the bare number is shown.
    amount->SetText(texts != nullptr ? texts->Get(key).FormatLocalized(_quantity)
                                     : Engine::Format("{0}", _quantity));
}

// Asks for the pass on every call and stores nothing, so a pass bought meanwhile counts from the
// next call on. A card without a reward is not blocked.
bool ChallengeGoalRewardDisplay::IsBlockedByPaywall() const {
    if (!_progressBarReward)
        return false;
    switch (_progressBarReward->RewardSettingType()) {
        case RewardSettingType::Free:
            return false;
        case RewardSettingType::Paid:
            return !SeasonPassUtility::HasPremiumPass();
        default:
            // A Bonus reward has no card on the bar.
            return true;
    }
}

// Reads the status record each time instead of remembering the claim. With no record or no reward
// the answer is false.
bool ChallengeGoalRewardDisplay::IsClaimed() const {
    const auto record = SeasonPassSources::Get().StatusRepo();
    return record && _progressBarReward && record->HasClaimedReward(_progressBarReward->Id());
}

// The vector holds the top inset in x and the bottom inset in y. The top one is negated because
// the upper edge moves inwards in the negative direction: {10, 4} sets offsetMax.y to -10 and
// offsetMin.y to 4. The horizontal offsets are read first and written back unchanged.
void ChallengeGoalRewardDisplay::SetInsets(Engine::Vector2 topBottom) {
    Engine::RectTransform* area = _rewardInfoLayoutRect.Get();
    if (area == nullptr)
        return;
    const Engine::Vector2 max = area->offsetMax();
    const Engine::Vector2 min = area->offsetMin();
    area->SetOffsetMax({max.x, -topBottom.x});
    area->SetOffsetMin({min.x, topBottom.y});
}

// Sets all three parts on every call, so nothing is left over from the previous look. Callers pass
// the flags by position: lock, claim, checkmark.
void ChallengeGoalRewardDisplay::ShowParts(bool lock, bool claim, bool checkmark) {
    if (Engine::Node* part = _lockIcon.Get())
        part->SetActive(lock);
    if (Engine::Node* part = ClaimButton())
        part->SetActive(claim);
    if (Engine::Node* part = _checkmarkIcon.Get())
        part->SetActive(checkmark);
}

void ChallengeGoalRewardDisplay::SetAsEarned() {
    _look = Look::Earned;
    // The paywall is tested before the claim, so a Paid reward shows the lock while the pass is
    // missing, even if the record lists it as claimed.
    if (IsBlockedByPaywall()) {
        SetInsets(_defaultTopBottomPosition);
        ShowParts(true, false, false);
    } else if (IsClaimed()) {
        SetInsets(_defaultTopBottomPosition);
        ShowParts(false, false, true);
    } else {
        SetInsets(_readyToClaimTopBottomPosition);
        // A card without a reward also lands in this branch, being neither blocked nor claimed;
        // the null test keeps the claim button hidden for it.
        ShowParts(false, _progressBarReward != nullptr, false);
    }
}

// Shows the same parts as SetAsFutureReward; the two differ only in the stored _look. Neither
// offers a claim, so the record is not consulted.
void ChallengeGoalRewardDisplay::SetAsNextReward() {
    _look = Look::Next;
    ShowParts(IsBlockedByPaywall(), false, false);
}

void ChallengeGoalRewardDisplay::SetAsFutureReward() {
    _look = Look::Future;
    ShowParts(IsBlockedByPaywall(), false, false);
}

void ChallengeGoalRewardDisplay::HandleClaimPressed() {
    PlayConfiguredSound(&AudioConfigurationData::closeMenu, 1);
    // The local copy keeps the reward alive through the claim, even if Setup gives this card
    // another one meanwhile.
    const MilestoneRewardPtr reward = _progressBarReward;
    SeasonPassController* controller = SeasonPassScreenSources::Get().Controller();
    // The paywall is checked again here, since the button's visibility only reflects the moment
    // the look was last set.
    if (!reward || controller == nullptr || IsBlockedByPaywall())
        return;
    // The claim's event may take the row down with this card.
    const Engine::Ref<ChallengeGoalRewardDisplay> self(this);
    controller->ClaimReward(reward, _tier);
    // From here on only alive may be used, not this. IsClaimed then asks the record, so a claim
    // that did not go through leaves the button in place for another try.
    ChallengeGoalRewardDisplay* alive = self.Get();
    if (alive == nullptr || !alive->IsClaimed())
        return;
    alive->SetInsets(alive->_defaultTopBottomPosition);
    alive->ShowParts(false, false, true);
}

void ChallengeGoalRewardDisplay::HandleMainButtonPressed() {
    PlayConfiguredSound(&AudioConfigurationData::closeMenu, 1);
    // Holds its own share of the item, so the item outlives the dialog call even if the card is
    // set up anew during it.
    const std::shared_ptr<CrateItemDataBase> item = _crateItemData;
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    if (item && sources.showInfoDialog && sources.infoDialogSupported && sources.infoDialogSupported(*item))
        sources.showInfoDialog(*item);
}

void ChallengeGoalRewardDisplay::RegisterType() {
    using F = Engine::Fields;
    using D = ChallengeGoalRewardDisplay;
    // Lists the assigned parts and layout settings; the reward, item, quantity, tier, look and
    // click subscriptions are left out, as Awake, Setup and the SetAs methods fill them at run
    // time. While both inset pairs hold {0, 0}, the claimed and ready-to-claim looks place the
    // info area identically.
    F::Register<D, Engine::SerializableComponent>(
        "ChallengeGoalRewardDisplay",
        {F::Field("_rewardImage", &D::_rewardImage), F::Field("_rewardAmountText", &D::_rewardAmountText),
         F::Field("_claimButton", &D::_claimButton), F::Field("_claimButtonText", &D::_claimButtonText),
         F::Field("_lockIcon", &D::_lockIcon), F::Field("_checkmarkIcon", &D::_checkmarkIcon),
         F::Field("_newDisplay", &D::_newDisplay), F::Field("_mainButton", &D::_mainButton),
         F::Field("_costumeTransform", &D::_costumeTransform),
         F::Field("useCurrencyIconFromCrateData", &D::useCurrencyIconFromCrateData, false),
         F::Field("_rewardInfoLayoutRect", &D::_rewardInfoLayoutRect),
         F::Field("_defaultTopBottomPosition", &D::_defaultTopBottomPosition, Engine::Vector2{0, 0}),
         F::Field("_readyToClaimTopBottomPosition", &D::_readyToClaimTopBottomPosition,
                  Engine::Vector2{0, 0})});
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
