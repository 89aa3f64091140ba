/*
 * Fills and runs two dialogs: one that claims finished goals with a single tap, and one that
 * introduces a pass. In the first, Setup stores the goals, decides on scrolling, tints the
 * background and starts SetupCards, which makes the cards, adds up their points and arms the claim
 * button once the cards' own work is done. HandleClaimTapped then passes the goals to the
 * controller, saves, runs the caller's callback and closes. The second is filled by one Setup
 * call, with its picture arriving later. OnDestroy cancels each dialog's token source, so a
 * coroutine that resumes afterwards stops before it uses members again.
 */
#include "seasonpass/ui/SeasonPassQuestClaimDialog.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/Debug.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/SeasonPassHudUtility.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

using Moorfield::Core::Debug;

namespace {

// Formats a quantity without decimals, halves going away from zero: 4.4 gives "4" and 2.5 gives
// "3". NaN and the infinities read as "0".
std::string Whole(double value) {
    if (!std::isfinite(value))
        return "0";
    const double rounded = std::round(value);
    // The bound keeps the cast below within int64_t, because converting a double outside that
    // range is undefined behaviour.
    if (std::abs(rounded) >= 1e15)
        return "0";
    return std::to_string(int64_t(rounded));
}

}  // namespace

// --- the card ------------------------------------------------------------------------------------

void SeasonPassQuestClaimCard::RegisterType() {
    using F = Engine::Fields;
    using C = SeasonPassQuestClaimCard;
    F::Register<C, Engine::SerializableComponent>(
        "SeasonPassQuestClaimCard",
        {F::Field("_descriptionText", &C::_descriptionText), F::Field("_progressText", &C::_progressText)});
}

// Either text may be unassigned; the other is still filled.
void SeasonPassQuestClaimCard::Setup(ChallengeGoals::IChallengeGoal& goal) {
    if (Engine::RichText* text = _descriptionText.Get())
        text->SetText(goal.GetDescription());
    // The target stands on both sides, so a target of 5 reads "5/5". The goal's real progress is
    // not asked for: the card is meant for goals that are already complete.
    if (Engine::RichText* text = _progressText.Get()) {
        const std::string target = Whole(goal.GetTargetQuantity());
        text->SetText(target + "/" + target);
    }
}

// --- the quest-claim dialog ---------------------------------------------------------------------

void SeasonPassQuestClaimDialog::RegisterType() {
    using F = Engine::Fields;
    using D = SeasonPassQuestClaimDialog;
    // The defaults 3 and 0.8f repeat the member initialisers in the class, so change them in both
    // places.
    F::Register<D, Engine::SerializableComponent>(
        "SeasonPassQuestClaimDialog",
        {F::Field("_goalCardBlueprint", &D::_goalCardBlueprint),
         F::Field("_goalContainer", &D::_goalContainer), F::Field("_scrollRect", &D::_scrollRect),
         F::Field("_pointsEarnedText", &D::_pointsEarnedText), F::Field("_claimButton", &D::_claimButton),
         F::Field("_questGroup", &D::_questGroup),
         F::Field("numberItemsToBeScrollable", &D::numberItemsToBeScrollable, int32_t(3)),
         F::Field("_gradientTransparency", &D::_gradientTransparency, 0.8f),
         F::Field("_backgroundGradient", &D::_backgroundGradient)});
}

// Awake carries on after a missing part, which is why the later methods test the scroll rect, the
// texts and the button again. The blueprint is asked only for its path here; SetupCards fetches
// the asset itself.
void SeasonPassQuestClaimDialog::Awake() {
    SeasonPassHudUtility::CheckForNull(_goalCardBlueprint.IsAssetPathAssigned(), "_goalCardBlueprint",
                                       "SeasonPassQuestClaimDialog");
    SeasonPassHudUtility::CheckForNull(_goalContainer.Get() != nullptr, "_goalContainer",
                                       "SeasonPassQuestClaimDialog");
    SeasonPassHudUtility::CheckForNull(_scrollRect.Get() != nullptr, "_scrollRect",
                                       "SeasonPassQuestClaimDialog");
    SeasonPassHudUtility::CheckForNull(_pointsEarnedText.Get() != nullptr, "_pointsEarnedText",
                                       "SeasonPassQuestClaimDialog");
    SeasonPassHudUtility::CheckForNull(_claimButton.Get() != nullptr, "_claimButton",
                                       "SeasonPassQuestClaimDialog");
    SeasonPassHudUtility::CheckForNull(_questGroup.Get() != nullptr, "_questGroup",
                                       "SeasonPassQuestClaimDialog");
    SeasonPassHudUtility::CheckForNull(_backgroundGradient.Get() != nullptr, "_backgroundGradient",
                                       "SeasonPassQuestClaimDialog");
}

// Rewards of other types are passed over, and a goal without data is worth 0. The sum is kept in
// 64 bits because several rewards near the int32_t limit would overflow a 32-bit one.
int64_t SeasonPassQuestClaimDialog::PointsOf(const ChallengeGoals::IChallengeGoal& goal) {
    const GoalDataPtr& data = goal.GoalData();
    if (!data)
        return 0;
    int64_t points = 0;
    for (const auto& reward : data->Rewards()) {
        if (reward.rewardType() != ::RewardType::SeasonPassPoints || !std::isfinite(reward.count()))
            continue;
        // In the default rounding mode rewards of 2.5 and 3.5 add 2 and 4, so 6 in all;
        // std::round, as Whole uses it, would make that 3 and 4.
        const double rounded = std::nearbyint(reward.count());
        // Tested on the rounded double, before the cast. A reward outside the range is dropped
        // rather than clamped, and the remaining rewards still count.
        if (rounded > double(std::numeric_limits<int32_t>::max()) ||
            rounded < double(std::numeric_limits<int32_t>::min()))
            continue;
        points += int64_t(rounded);
    }
    return points;
}

// Expects one call per dialog: _claimReady and _claimed are never set back to false, and the cards
// are added to whatever the container already holds.
void SeasonPassQuestClaimDialog::Setup(LaneGoals goals,
                                       std::shared_ptr<const IChallengeDataSettings> settings,
                                       std::function<void()> onScreenClosed) {
    // Stored first, because the scroll decision counts this member and SetupCards walks it.
    _completedGoals = std::move(goals);
    _onScreenClosed = std::move(onScreenClosed);
    // Strictly more than the limit: with the default of 3, three goals stay fixed and a fourth
    // turns scrolling on.
    SetupAsScrollable(int64_t(_completedGoals.size()) > int64_t(numberItemsToBeScrollable));
    // The gradient fields belong to the season-pass settings. Null settings, or settings of
    // another type, make the cast null and the background stays as it is.
    if (auto pass = std::dynamic_pointer_cast<const SeasonPassChallengeSettings>(settings))
        InitializeGradient(std::move(pass)).Forget();
    SetupCards(_lifetime.Token()).Forget();
}

void SeasonPassQuestClaimDialog::SetupAsScrollable(bool scrollable) {
    _scrollable = scrollable;
    if (Engine::ScrollRect* scroll = _scrollRect.Get())
        scroll->SetEnabled(scrollable);
    // A list that fits keeps the pivot, position and padding it already has.
    if (!scrollable)
        return;
    if (Engine::HorizontalLayoutGroup* group = _questGroup.Get()) {
        if (auto* rect = group->node()->GetComponent<Engine::RectTransform>()) {
            // With the pivot on the left edge, position 0 puts the start of the row at its anchor
            // and further cards extend to the right. The pivot is set first because the anchored
            // position is measured at the pivot.
            rect->SetPivot({0, 0.5f});
            rect->SetAnchoredPosition({0, 0});
        }
        group->padding.left = kScrollLeftMargin;
    }
}

// Not a coroutine itself: it reads the settings straight away and hands back the task that
// ApplyGradientWithPattern returns.
Engine::Async<> SeasonPassQuestClaimDialog::InitializeGradient(
    std::shared_ptr<const SeasonPassChallengeSettings> settings) {
    const Engine::Color current = SeasonPassHudUtility::CurrentColor(_backgroundGradient.Get());
    SeasonPassGradientLook look;
    look.colorA = SeasonPassUtility::GetColor(settings->GradientColor1, current);
    look.colorB = SeasonPassUtility::GetColor(settings->GradientColor2, current);
    // Both ends take the dialog's own transparency, replacing whatever alpha the two colours came
    // with.
    look.colorA.a = look.colorB.a = _gradientTransparency;
    look.overlay = SeasonPassUtility::GetColor(settings->GradientOverlayColor);
    // The overlay keeps its configured colour but gets alpha 0, whereas
    // SeasonPassScreen::InitializeGradient takes the overlay's alpha from the settings.
    look.overlay.a = 0;
    look.patternScale = settings->BackgroundImagePatternScale;
    return SeasonPassHudUtility::ApplyGradientWithPattern(
        Engine::Ref<Engine::Node>(_backgroundGradient.Get()),
        settings->BackgroundImagePatternUrl.value_or(""), look);
}

// Makes all cards first, then waits for those the hook fills, then shows the total and arms the
// button. The token is passed by value so that the coroutine's frame still holds it after the
// dialog is gone.
Engine::Async<> SeasonPassQuestClaimDialog::SetupCards(Engine::CancellationToken token) {
    Engine::Node* container = _goalContainer.Get();
    const std::shared_ptr<Engine::Blueprint> blueprint = _goalCardBlueprint.asset();
    const auto& setUpCard = SeasonPassUiHooks::Get().setUpGoalCard;
    std::vector<Engine::Async<>> cards;
    int64_t total = 0;
    for (const LaneGoal& pair : _completedGoals) {
        if (!pair.second)
            continue;
        // A missing container, a missing blueprint and a failed instantiation all end as a null
        // card, so one check below covers them.
        Engine::Node* card = container != nullptr && blueprint != nullptr
                                 ? Engine::Documents::Instantiate(*blueprint, container)
                                 : nullptr;
        if (card == nullptr) {
            Debug::LogError("#SeasonPass# a goal card could not be made for the claim");
            continue;
        }
        // A claim card fills itself; another card (the screen's goal card) is the hook's.
        if (auto* view = card->GetComponent<SeasonPassQuestClaimCard>())
            view->Setup(*pair.second);
        else if (setUpCard)
            cards.push_back(setUpCard(card, pair.first, pair.second));
        // Counted whichever way the card was filled, even if neither way applied.
        total += PointsOf(*pair.second);
    }
    // Clamped in 64 bits before the cast, so a sum of 3,000,000,000 becomes 2,147,483,647 instead
    // of a wrapped value.
    _totalPoints = int32_t(std::max<int64_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()),
                                             std::numeric_limits<int32_t>::min()));
    // Awaited in a loop of its own, so that a slow card does not hold back the making of the next
    // ones.
    for (Engine::Async<>& card : cards)
        co_await card;
    // The dialog may have been destroyed during the waits above, and everything below uses its
    // members.
    if (token.IsCancellationRequested())
        co_return;
    if (Engine::RichText* points = _pointsEarnedText.Get())
        points->SetText(std::to_string(_totalPoints));
    // The click handler holds a Ref instead of this, so a tap that arrives after the dialog is
    // gone finds null and does nothing.
    const Engine::Ref<SeasonPassQuestClaimDialog> self(this);
    if (Engine::Button* claim = _claimButton.Get())
        _clicks.push_back(claim->onClick.Subscribe([self] {
            if (SeasonPassQuestClaimDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
                dialog->HandleClaimTapped();
        }));
    // Set even when there is no button, because HandleClaimTapped is public and tests this flag
    // itself.
    _claimReady = true;
}

void SeasonPassQuestClaimDialog::HandleClaimTapped() {
    // The order matters: std::exchange runs only once _claimReady is true, so a call that comes
    // too early does not use up the one claim. The first call that counts gets false and sets the
    // flag; the next gets true and returns.
    if (!_claimReady || std::exchange(_claimed, true))
        return;
    const SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
    hooks.PlayCloseMenu();
    if (Engine::Button* claim = _claimButton.Get())
        claim->SetInteractable(false);
    // The controller, the save hook and the callback run code that may destroy this dialog, so it
    // is looked up again through self before its members are used.
    const Engine::Ref<SeasonPassQuestClaimDialog> self(this);
    SeasonPassController* controller = hooks.Controller();
    // A copy, so the loop stays valid even if claiming a goal changes or destroys the dialog's own
    // list.
    const LaneGoals goals = _completedGoals;
    for (const LaneGoal& pair : goals)
        if (controller != nullptr && pair.second)
            controller->ClaimGoal(pair.second);
    // One save after the loop covers all the claims. It runs without a controller too.
    hooks.SaveData();
    if (controller != nullptr)
        controller->ResetUnclaimedTasks();
    if (self.Get() == nullptr)
        return;
    // The cards are removed before the callback runs, so it does not find them still waiting to be
    // claimed.
    if (Engine::Node* container = _goalContainer.Get())
        for (Engine::Node* child : container->children())
            Engine::Node::Destroy(child);
    // Called through a copy: if the callback destroys the dialog, the member would be destroyed
    // while it is still running.
    const std::function<void()> closed = _onScreenClosed;
    if (closed)
        closed();
    // The callback may already have closed or destroyed the dialog; Close is for one that is still
    // open.
    if (SeasonPassQuestClaimDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
        dialog->Close();
}

// Ends a SetupCards that is still waiting, at its token check, and lets go of the click
// subscriptions before the base class tears down.
void SeasonPassQuestClaimDialog::OnDestroy() {
    _lifetime.Cancel();
    _clicks.clear();
    DialogBase::OnDestroy();
}

// --- the introduction dialog ----------------------------------------------------------------------

void SeasonPassFTUEDialog::RegisterType() {
    using F = Engine::Fields;
    using D = SeasonPassFTUEDialog;
    F::Register<D, Engine::SerializableComponent>(
        "SeasonPassFTUEDialog",
        {F::Field("_backgroundGradient", &D::_backgroundGradient),
         F::Field("_exclusiveRewardImage", &D::_exclusiveRewardImage),
         F::Field("_closeButton", &D::_closeButton), F::Field("_greenButton", &D::_greenButton),
         F::Field("_descriptionText", &D::_descriptionText), F::Field("_endText", &D::_endText)});
}

// Missing parts are reported but do not stop the dialog: Setup tests the buttons, the picture and
// the texts again and fills those it has.
void SeasonPassFTUEDialog::Awake() {
    SeasonPassHudUtility::CheckForNull(_backgroundGradient.Get() != nullptr, "_backgroundGradient",
                                       "SeasonPassFTUEDialog");
    SeasonPassHudUtility::CheckForNull(_exclusiveRewardImage.Get() != nullptr, "_exclusiveRewardImage",
                                       "SeasonPassFTUEDialog");
    SeasonPassHudUtility::CheckForNull(_closeButton.Get() != nullptr, "_closeButton", "SeasonPassFTUEDialog");
    SeasonPassHudUtility::CheckForNull(_greenButton.Get() != nullptr, "_greenButton", "SeasonPassFTUEDialog");
    SeasonPassHudUtility::CheckForNull(_descriptionText.Get() != nullptr, "_descriptionText",
                                       "SeasonPassFTUEDialog");
    SeasonPassHudUtility::CheckForNull(_endText.Get() != nullptr, "_endText", "SeasonPassFTUEDialog");
}

// Sets up the buttons first, so the dialog can be closed even when there are no settings. The
// gradient, picture and texts each cope with missing data on their own.
void SeasonPassFTUEDialog::Setup() {
    const Engine::Ref<SeasonPassFTUEDialog> self(this);
    // Cleared so that a second Setup does not leave a button with two handlers from this dialog.
    _clicks.clear();
    for (Engine::Button* button : {_closeButton.Get(), _greenButton.Get()})
        if (button != nullptr)
            _clicks.push_back(button->onClick.Subscribe([self] {
                if (SeasonPassFTUEDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
                    dialog->Close();
            }));
    // Without the service the member keeps its earlier value, which is null on a first call.
    if (SeasonPassUiHooks::Get().ServiceExists())
        _seasonPassChallengeSettings = SeasonPassSources::Get().Settings();
    const auto settings = _seasonPassChallengeSettings;
    if (settings)
        SetGradient(settings).Forget();
    // The picture.
    if (!settings) {
        Debug::LogWarning("#SeasonPassFTUEDialog# SetImages: _seasonPassChallengeSettings is null");
        // With no settings there is no picture to ask for, so the whole node is hidden rather than
        // left as an empty frame.
        if (Engine::Image* image = _exclusiveRewardImage.Get())
            image->node()->SetActive(false);
    } else {
        const auto& screen = settings->PurchaseScreenData();
        const std::string url = screen ? screen->ExclusiveRewardImageUrl().value_or("") : std::string();
        // An address that fails this test starts no load and leaves the image as it was; LoadImage
        // hides it only after a request that brings no picture.
        if (SeasonPassHudUtility::IsWebPictureAddress(url))
            LoadImage(url, _lifetime.Token()).Forget();
    }
    // The texts.
    if (!settings) {
        Debug::LogWarning("#SeasonPassFTUEDialog# SetText: _seasonPassChallengeSettings is null");
        return;
    }
    // A missing or empty description leaves the text the dialog already shows. The long name below
    // follows the same rule.
    if (const auto& description = settings->FTUEDialogDescriptionText();
        description && !description->empty()) {
        if (Engine::RichText* text = _descriptionText.Get())
            text->SetText(*description);
    } else {
        Debug::LogWarning("#SeasonPassFTUEDialog# SetText: ftueDialogDescriptionText is null or empty");
    }
    if (settings->LongName && !settings->LongName->empty()) {
        if (Engine::RichText* text = _endText.Get())
            text->SetText(*settings->LongName);
    } else {
        Debug::LogWarning("#SeasonPassFTUEDialog# SetText: endText is null or empty");
    }
}

// Unlike the claim dialog, this one leaves the colours' alpha as GetColor returns it and does not
// touch the look's overlay.
Engine::Async<> SeasonPassFTUEDialog::SetGradient(
    std::shared_ptr<const SeasonPassChallengeSettings> settings) {
    const Engine::Color current = SeasonPassHudUtility::CurrentColor(_backgroundGradient.Get());
    SeasonPassGradientLook look;
    look.colorA = SeasonPassUtility::GetColor(settings->GradientColor1, current);
    look.colorB = SeasonPassUtility::GetColor(settings->GradientColor2, current);
    look.patternScale = settings->BackgroundImagePatternScale;
    return SeasonPassHudUtility::ApplyGradientWithPattern(
        Engine::Ref<Engine::Node>(_backgroundGradient.Get()),
        settings->BackgroundImagePatternUrl.value_or(""), look);
}

// The address is taken by value because the caller's string is gone by the time the coroutine
// resumes.
Engine::Async<> SeasonPassFTUEDialog::LoadImage(std::string url, Engine::CancellationToken token) {
    // Only the component is switched off while loading, so the old sprite does not show in the
    // meantime.
    if (Engine::Image* image = _exclusiveRewardImage.Get())
        image->SetEnabled(false);
    std::shared_ptr<const Engine::Sprite> sprite = co_await SeasonPassHudUtility::RequestPicture(url);
    // Must come before any member is read: after OnDestroy the dialog may no longer exist.
    if (token.IsCancellationRequested())
        co_return;
    // Looked up afresh, since the image may have gone during the wait even though the dialog is
    // still there.
    Engine::Image* image = _exclusiveRewardImage.Get();
    if (image == nullptr)
        co_return;
    // Switched back on before the sprite is tested. If no picture came, hiding the node below
    // keeps the image out of sight anyway.
    image->SetEnabled(true);
    if (!sprite) {
        image->node()->SetActive(false);
        co_return;
    }
    image->SetSprite(std::move(sprite));
    // Keeps the picture's proportions instead of stretching it to the rectangle.
    image->preserveAspect = true;
}

// Closing drops the click handlers only. A picture still loading goes on until OnDestroy cancels
// it.
void SeasonPassFTUEDialog::OnClosed() {
    _clicks.clear();
    DialogBase::OnClosed();
}

void SeasonPassFTUEDialog::OnDestroy() {
    _lifetime.Cancel();
    _clicks.clear();
    DialogBase::OnDestroy();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
