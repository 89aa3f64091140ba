/*
 * Fills the event's dialogs from EventUiSources and the event service, and registers the event
 * UI's types. The coming-soon, start and info dialogs wire their buttons in Awake, the others in
 * Initialize. The loading dialog runs a coroutine that switches the content mode and then plays a
 * timed progress bar. The two complete dialogs share one Initialize, which calls their own
 * UpdateUI and CreateEventResult, lays out the milestone cards and keeps the collect button
 * disabled until the animation ends. Reward cards in all of them come from MakeEventRewardCard.
 */
#include "events/ui/EventDialogs.h"

#include <cmath>
#include <exception>
#include <typeindex>

#include "characters/CharacterTexts.h"
#include "core/Debug.h"
#include "core/types/TypeRegistry.h"
#include "data/records/DataTexts.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/EventUISettings.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "events/ports/TimeLimitedEvents.h"
#include "events/records/EventMilestoneThreshold.h"
#include "events/ui/EventButtonContainer.h"
#include "events/ui/EventButtons.h"
#include "events/ui/EventPanels.h"
#include "events/ui/EventRewardCards.h"
#include "events/ui/EventTimerDisplay.h"
#include "events/ui/EventUiSources.h"
#include "events/ui/EventUiTexts.h"
#include "player/records/EventSummaryState.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"

namespace {

const EventUiSources& DialogSources() {
    return EventUiSources::Installed();
}

const EventCommonLocalizationSettings* DialogTexts() {
    return DialogSources().texts ? DialogSources().texts() : nullptr;
}

const EventThemeSettings* DialogTheme() {
    return DialogSources().theme ? DialogSources().theme() : nullptr;
}

const EventUISettings* DialogSettings() {
    return DialogSources().uiSettings ? DialogSources().uiSettings() : nullptr;
}

std::string CallText(const std::function<std::string()>& source) {
    // A missing source gives an empty string, and callers write it with SetLabel, so the label
    // goes blank. DialogEventText returns nullopt instead, for use with SetLabelIfGiven.
    return source ? source() : std::string();
}

// An event text through its accessor; none without the texts.
template <class Member>
std::optional<std::string> DialogEventText(Member member) {
    // The accessor comes as a pointer to member, so callers name the text they want and the null
    // check on the settings stays in one place.
    const EventCommonLocalizationSettings* texts = DialogTexts();
    return texts != nullptr ? (texts->*member)() : std::nullopt;
}

void SetDialogSprite(const Engine::ComponentReference<Engine::Image>& image,
                     std::shared_ptr<const Engine::Sprite> sprite) {
    // A null sprite is ignored rather than set, so an incomplete theme keeps the picture already
    // in the dialog.
    if (Engine::Image* target = image.Get(); target != nullptr && sprite != nullptr)
        target->SetSprite(std::move(sprite));
}

std::shared_ptr<Engine::Blueprint> DialogCardBlueprint(const EventUISettings& settings,
                                                       const CrateItemDataBase& item) {
    // The card's look follows the class of the reward, not the single item.
    return settings.GetRewardCardBlueprint(RewardClassOf(item));
}

// Whether the player already got this reward: the same id and the same kind of content (a fallback is
// made anew at each read, so the object itself never matches). The match is taken from `unlocked`, so
// two milestones of the same reward tick once each reward got, not both for one.
bool TakeUnlockedReward(std::vector<std::shared_ptr<CrateItemDataBase>>& unlocked,
                        const CrateItemDataBase& reward) {
    // With one "x" in `unlocked` and two milestones that give "x", the first call erases the entry
    // and returns true and the second finds nothing and returns false. The caller must therefore
    // pass a list it can afford to lose.
    const std::string id = RewardIdOf(reward);
    for (auto item = unlocked.begin(); item != unlocked.end(); ++item) {
        if (*item == nullptr)
            continue;
        // The same object matches even without an id. Otherwise an empty id matches nothing, since
        // two unrelated rewards of one content type that both lack an id would pass for the same.
        if (item->get() == &reward ||
            (!id.empty() && (*item)->GetCrateContentType() == reward.GetCrateContentType() &&
             RewardIdOf(**item) == id)) {
            // Erasing invalidates the iterator, so the loop has to be left at once.
            unlocked.erase(item);
            return true;
        }
    }
    return false;
}

// The summary's figures as the breadcrumb carries them.
std::string SummaryFigures(EventSummaryState& summary) {
    return "progress=" + std::to_string(summary.progress()) + ";liquor=" + std::to_string(summary.liquor()) +
           ";convertedLiquor=" + std::to_string(summary.convertedLiquor()) +
           ";milestoneListPath=" + summary.milestoneListPath();
}

// The rewards collected at the event's end and the thresholds of the list in force.
AbstractEventCompleteDialog::EventResult ResultOfTheListInForce() {
    // The two halves are filled independently: without collected rewards the milestones still come
    // back, and so show as locked, and without a list there are rewards but no milestones to draw.
    AbstractEventCompleteDialog::EventResult result;
    const auto& sources = DialogSources();
    if (sources.collectedRewardsAtEventEnd)
        if (auto collected = sources.collectedRewardsAtEventEnd())
            result.unlockedRewards = std::move(*collected);
    if (TimeLimitedEvents* events = EventUiSources::Installed().Events())
        if (auto list = events->milestoneList())
            result.milestoneThresholds = list->milestoneThresholds();
    return result;
}

}  // namespace

Engine::Node* MakeEventRewardCard(const EventUISettings& settings, Engine::Node* container,
                                  const DrawnCrateItem& item, bool locked, bool ticked) {
    // Null means that no card was made: no container, no item, no blueprint for its class, or a
    // failed Instantiate. Callers can loop over rewards without checking them first.
    if (container == nullptr || item.item == nullptr)
        return nullptr;
    const auto blueprint = DialogCardBlueprint(settings, *item.item);
    if (blueprint == nullptr)
        return nullptr;
    Engine::Node* card = Engine::Documents::Instantiate(*blueprint, container);
    if (card == nullptr)
        return nullptr;
    // A blueprint without an EventRewardCard still gives a node, which is returned with its
    // contents as built, so `locked` and `ticked` have no effect on it.
    if (auto* reward = card->GetComponent<EventRewardCard>())
        reward->Initialize(item, locked, ticked);
    return card;
}

// --- coming soon ---

void EventComingSoonDialog::Awake() {
    _click = DialogParts::OnClick(_button, [this] { HandleCloseButtonPress(); });
}

void EventComingSoonDialog::Initialize() {
    DialogParts::SetLabelIfGiven(_titleText, DialogSources().UiText(EventUiTexts::comingSoonPopupTitle));
    const TimeLimitedEvents* events = EventUiSources::Installed().Events();
    // Without an event service the content is blanked, while the title and the button text go
    // through the optional setter.
    DialogParts::SetLabel(_contentText, events != nullptr ? events->activeTeaserMessage() : std::string());
    DialogParts::SetLabelIfGiven(_buttonText, DialogSources().UiText(UiTexts::gotIt));
}

// --- start ---

void EventStartDialog::Awake() {
    // The two buttons differ in more than the callback: OK runs the start action and then Close,
    // cancel goes through HandleCloseButtonPress and leaves the action unused.
    _okClick = DialogParts::OnClick(_okButton, [this] { OnEventButtonClicked(); });
    _cancelClick = DialogParts::OnClick(_cancelButton, [this] { HandleCloseButtonPress(); });
}

void EventStartDialog::Initialize(
    std::function<void()> startCallback,
    std::optional<std::vector<std::shared_ptr<CrateItemDataBase>>> leaderboardRewards) {
    DialogParts::SetLabel(_titleText, CallText(DialogSources().storyName));
    DialogParts::SetLabel(_contentText, CallText(DialogSources().startDescription));
    DialogParts::SetLabelIfGiven(_cancelButtonText,
                                 DialogEventText(&EventCommonLocalizationSettings::noThanks));
    DialogParts::SetLabelIfGiven(_okButtonText, DialogEventText(&EventCommonLocalizationSettings::letsGo));
    DialogParts::SetLabelIfGiven(_leaderboardRewardsText,
                                 DialogSources().UiText(EventUiTexts::leaderboardRewards));

    // Without settings there are no blueprints and so no cards, but the callback, the panel and
    // the layout below are still set up.
    if (const EventUISettings* settings = DialogSettings()) {
        const TimeLimitedEvents* events = EventUiSources::Installed().Events();
        const auto rewards = events != nullptr ? events->rewards() : nullptr;
        if (rewards != nullptr)
            for (const DrawnCrateItem& featured : rewards->featuredRewardCrateItemDatas())
                MakeEventRewardCard(*settings, _cardGroupRenderer.Get(), featured, false, false);
        // Null entries are skipped, and the others are drawn with their maximum quantity, neither
        // locked nor ticked.
        if (leaderboardRewards)
            for (const auto& item : *leaderboardRewards)
                if (item != nullptr)
                    MakeEventRewardCard(*settings, _leaderboardCardGroupRenderer.Get(),
                                        {item, item->GetMaxRewardQuantity()}, false, false);
    }

    // Stored even when empty; OnEventButtonClicked tests it before the call.
    _startCallback = std::move(startCallback);
    if (Engine::RectTransform* rect = _dialogLayoutRect.Get()) {
        if (const EventThemeSettings* theme = DialogTheme())
            if (auto* image = rect->node()->GetComponent<Engine::Image>();
                image != nullptr && theme->baseThemePanel())
                image->SetSprite(theme->baseThemePanel());
    }
    // Decides the group, its caption and the height together. It depends on whether a list was
    // given, so a given but empty list still takes the taller layout.
    const bool withLeaderboard = leaderboardRewards.has_value();
    if (Engine::Node* group = _leaderboardCardGroupRenderer.Get())
        group->SetActive(withLeaderboard);
    DialogParts::SetShown(_leaderboardRewardsText, withLeaderboard);
    if (Engine::RectTransform* rect = _dialogLayoutRect.Get()) {
        // Only the height changes. The width is read back and written again unchanged.
        const Engine::Vector2 size = rect->sizeDelta();
        rect->SetSizeDelta(
            {size.x, withLeaderboard ? _heightWithLeaderboardRewards : _heightWithoutLeaderboardRewards});
    }
}

void EventStartDialog::OnEventButtonClicked() {
    // Held: the action may close this dialog.
    const auto start = _startCallback;
    // The action runs before the dialog closes, so it still finds the dialog open. Without an
    // action the button only closes.
    if (start)
        start();
    Close();
}

// --- info ---

void EventInfoDialog::Awake() {
    _click = DialogParts::OnClick(_okButton, [this] { HandleCloseButtonPress(); });
}

void EventInfoDialog::Initialize() {
    DialogParts::SetLabel(_titleText, CallText(DialogSources().storyName));
    DialogParts::SetLabelIfGiven(_rulesHeaderText,
                                 DialogEventText(&EventCommonLocalizationSettings::eventRules));
    DialogParts::SetLabel(_rulesContentText, CallText(DialogSources().rulesContent));
    DialogParts::SetLabelIfGiven(_okButtonText, DialogSources().UiText(UiTexts::gotIt));

    const TimeLimitedEvents* events = EventUiSources::Installed().Events();
    const auto list = events != nullptr ? events->milestoneList() : nullptr;
    const auto summary = DialogSources().summary ? DialogSources().summary() : nullptr;
    // The number of rewards counted as reached. When the index is 2, cards 0 and 1 are ticked and
    // cards from 2 on are locked. Without a milestone list or a summary it is 0, so all cards are
    // locked.
    const int32_t reached =
        list != nullptr && summary != nullptr ? list->GetThresholdIndexAtValue(summary->progress()) : 0;
    const auto rewards = events != nullptr ? events->rewards() : nullptr;
    if (rewards == nullptr) {
        Moorfield::Core::Debug::LogError("event rewards is null");
    } else if (const EventUISettings* settings = DialogSettings()) {
        int32_t k = 0;
        for (const EventReward& reward : *rewards) {
            // `locked` and `ticked` are exact opposites here, so a card is always one or the
            // other.
            if (reward.generatedReward)
                MakeEventRewardCard(*settings, _rewardsContainer.Get(), *reward.generatedReward, k >= reached,
                                    k < reached);
            // Counts rewards without a generated item too. Skipping them would shift the later
            // cards against the milestone index.
            ++k;
        }
    }
    if (node() != nullptr)
        _backgroundImage = node()->GetComponent<Engine::Image>();
    if (const EventThemeSettings* theme = DialogTheme())
        SetDialogSprite(_backgroundImage, theme->baseThemePanel());
}

// --- leave ---

void EventLeaveDialog::Initialize() {
    DialogParts::SetLabelIfGiven(_titleText,
                                 DialogEventText(&EventCommonLocalizationSettings::returnToParkTitle));
    DialogParts::SetLabelIfGiven(_contentText,
                                 DialogEventText(&EventCommonLocalizationSettings::returnToParkContent));
    DialogParts::SetLabelIfGiven(_cancelButtonText,
                                 DialogEventText(&EventCommonLocalizationSettings::stayButton));
    DialogParts::SetLabelIfGiven(_okButtonText,
                                 DialogEventText(&EventCommonLocalizationSettings::leaveButton));
    // The two buttons are referenced as nodes, not as components, so a missing node and a node
    // without a Button both end as null.
    const auto buttonOf = [](Engine::Node* node) {
        return node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
    };
    if (Engine::Button* ok = buttonOf(_okButton.Get()))
        _okClick = ok->onClick.Subscribe([this] { Close(); });
    if (Engine::Button* cancel = buttonOf(_cancelButton.Get()))
        _cancelClick = cancel->onClick.Subscribe([this] { HandleCloseButtonPress(); });
}

bool EventLeaveDialog::IsReadyToDuplicate() {
    // A normalised time of 1 is one full pass of the animator's current state, so 0.5 means that
    // the state is halfway and the answer is false. Without an animator there is nothing to wait
    // for.
    const Engine::Animator* animator = node() != nullptr ? node()->GetComponent<Engine::Animator>() : nullptr;
    if (animator == nullptr)
        return true;
    return animator->GetCurrentAnimatorStateInfo().normalizedTime >= 1;
}

Engine::Node* EventLeaveDialog::CreateVisualDuplicate(Engine::Node* parent) {
    // The cancel button alone is cloned, not the whole dialog. Null when that button is not
    // assigned.
    Engine::Node* cancel = _cancelButton.Get();
    return cancel != nullptr ? Engine::Documents::InstantiateClone(*cancel, parent) : nullptr;
}

// --- loading ---

void EventLoadingDialog::Initialize(const std::string& loadingMessage, std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    DialogParts::SetLabel(_titleText, CallText(DialogSources().storyName));
    DialogParts::SetLabelIfGiven(_loadingText, DialogEventText(&EventCommonLocalizationSettings::loading));
    DialogParts::SetLabel(_loadingMessageText, loadingMessage);
    if (const EventThemeSettings* theme = DialogTheme()) {
        SetDialogSprite(_posterImage, theme->posterSprite());
        SetDialogSprite(_backingImage, theme->loadingSpinnerBacking());
    }
    // The background comes as a general object and is used only if it is a blueprint. The node
    // joins the title's parent and is moved to the front of the child order, ahead of the title
    // and its siblings.
    if (auto background = DialogSources().loadingBackground ? DialogSources().loadingBackground() : nullptr) {
        Engine::RichText* title = _titleText.Get();
        Engine::Node* parent = title != nullptr ? title->node()->parent() : nullptr;
        if (auto blueprint = std::dynamic_pointer_cast<Engine::Blueprint>(background); blueprint && parent)
            if (Engine::Node* made = Engine::Documents::Instantiate(*blueprint, parent))
                made->SetSiblingIndex(0);
    }
    // The dialog is not told where to go: it aims for the opposite of the mode in force. Permanent
    // leads to TimeLimitedEvent, and any other mode leads back to Permanent. This has to be read
    // before the routine switches the mode.
    const UserDataContent target = DialogSources().CurrentContent() == UserDataContent::Permanent
                                       ? UserDataContent::TimeLimitedEvent
                                       : UserDataContent::Permanent;
    _fakeLoad = StartRoutine(FakeLoad(target));
}

void EventLoadingDialog::ShowProgress(double timer) {
    // Clamped, so a last step that runs past the end still shows 1.0. The percentage is cut, not
    // rounded: a progress of 0.999 reads "99%", and "100%" needs the full time.
    const double progress = std::clamp(timer / kFakeLoadSeconds, 0.0, 1.0);
    if (Engine::Image* fill = _loadingProgressImage.Get())
        fill->SetFillAmount(float(progress));
    DialogParts::SetLabel(_loadingProgressText, std::to_string(int(progress * 100)) + "%");
}

Engine::Routine EventLoadingDialog::FakeLoad(UserDataContent target) {
    // A copy rather than a reference, because the routine is suspended several times: the same set
    // of functions serves it to the end even if others are installed meanwhile.
    const EventUiSources sources = DialogSources();
    // Holds the welcome-back back for the length of the switch. Both ways out, the failure branch
    // and the normal end, must call this again with false.
    if (sources.delayWelcomeBack)
        sources.delayWelcomeBack(true);
    // Going back to the permanent game needs no loading, so the mode is switched at once. The
    // event's content has to be loaded first and can fail.
    if (target == UserDataContent::Permanent) {
        if (sources.setContentMode)
            sources.setContentMode(target);
    } else {
        // These three live in the coroutine's frame, and the loader's callbacks write to them by
        // reference while the routine waits.
        bool done = false;
        bool failed = false;
        std::string failure;
        if (sources.loadEventContent) {
            // The loader may answer after the dialog has gone. The weak pointer has expired by
            // then, and the callbacks return without touching the frame.
            std::weak_ptr<bool> alive = _alive;
            sources.loadEventContent(
                [&done, alive] {
                    if (!alive.expired())
                        done = true;
                },
                [&done, &failed, &failure, alive](const std::string& error) {
                    if (alive.expired())
                        return;
                    failed = true;
                    failure = error;
                    done = true;
                });
        } else {
            // A missing loader takes the same way as a failed load, so the player is told instead
            // of waiting for an answer that cannot come.
            failed = true;
            failure = "no loader for the event's content";
            done = true;
        }
        // A loader that answers within its own call has set `done` already, and the condition then
        // holds from the first check.
        co_yield Engine::WaitForCondition{[&done] { return done; }};
        if (failed) {
            // Nothing switched: the player stays in the town and is told.
            Moorfield::Core::Debug::LogError("[EventLoadingDialog] The event's content did not load: " +
                                             failure);
            // Records the failure before Close runs.
            _loadFailed = true;
            if (sources.delayWelcomeBack)
                sources.delayWelcomeBack(false);
            const auto error = DialogSources().UiText(DataTexts::error);
            const auto cannotContact = DialogSources().UiText(DataTexts::cannotContactServer);
            const auto ok = DialogSources().UiText(DataTexts::okButton);
            // The message comes after Close, so it is not stacked on this dialog, and it is shown
            // through the routine's own copy of the sources.
            Close();
            if (sources.showMessage)
                sources.showMessage(error.value_or(""), cannotContact.value_or(""), ok.value_or(""));
            // Leaves before the mode switch, the progress bar and _onComplete, so the controller's
            // callback does not run after a failed load.
            co_return;
        }
        // Reached only once the content has been reported loaded, so the mode does not move to an
        // event whose content is absent.
        if (sources.setContentMode)
            sources.setContentMode(target);
    }
    // The bar measures time, not work: by now the content is loaded and the mode switched, and the
    // dialog stays up for kFakeLoadSeconds more.
    double timer = 0;
    while (timer < kFakeLoadSeconds) {
        ShowProgress(timer);
        const double step = Engine::Time::deltaTime();
        // A step that is negative, infinite or not a number counts as 0. A NaN in the timer would
        // make the loop's comparison false and end the bar at once.
        timer += std::isfinite(step) && step > 0 ? step : 0;
        // Gives control back between steps; without it the loop would spin without the bar being
        // redrawn.
        co_yield nullptr;
    }
    // The loop ends without drawing the last value, so the full bar is set here.
    ShowProgress(kFakeLoadSeconds);
    if (sources.delayWelcomeBack)
        sources.delayWelcomeBack(false);
    // The callback runs with the mode already switched and the dialog still open; Close follows
    // it.
    const auto complete = _onComplete;
    if (complete)
        complete();
    Close();
}

// --- complete ---

void AbstractEventCompleteDialog::Initialize() {
    // Both calls go to the concrete dialog: UpdateUI writes its texts and figures,
    // CreateEventResult gathers the rewards and leaves a breadcrumb. Initialize is therefore not a
    // harmless refresh: a second call would report the event again and add a second set of cards.
    UpdateUI();
    EventResult result = CreateEventResult();
    // A copy to be used up: TakeUnlockedReward removes an entry for each milestone it ticks.
    std::vector<std::shared_ptr<CrateItemDataBase>> unlockedLeft = result.unlockedRewards;
    if (const EventUISettings* settings = DialogSettings()) {
        for (EventMilestoneThreshold* threshold : result.milestoneThresholds) {
            const auto reward = threshold != nullptr ? threshold->GetReward() : nullptr;
            // The first threshold without a reward ends the row, and any after it are not drawn.
            if (reward == nullptr)
                break;
            // With milestones A, B, A and a single A collected, the first card is ticked, B is
            // locked and the last A is locked too, since its entry has been taken.
            const bool unlocked = TakeUnlockedReward(unlockedLeft, *reward);
            if (Engine::Node* card =
                    MakeEventRewardCard(*settings, _rewardsContainer.Get(),
                                        {reward, reward->GetMaxRewardQuantity()}, !unlocked, unlocked))
                _cards.emplace_back(card);
        }
    }
    if (Engine::Button* collect = _collectButton.Get()) {
        // Disabled before the click is wired. EnableButton turns it on again, called either by the
        // animation's end or a few lines below.
        collect->SetInteractable(false);
        _collectClick = collect->onClick.Subscribe([this] { Collect(); });
    }
    // The button waits for the conversion animation; a dialog that plays none would leave it dead.
    const Engine::Animator* animator = GetComponent<Engine::Animator>();
    // An animator without a controller plays nothing and so never leaves a state; it counts as no
    // animator.
    if (animator == nullptr || animator->runtimeAnimatorController == nullptr)
        EnableButton();
}

void EventCurrenyConversionAnimation::OnStateExit(Engine::Animator& animator,
                                                  const Engine::AnimatorStateInfo&) {
    // Frozen first: the dialog's button handler may close the dialog and its animator with it.
    animator.speed = 0;
    // Looks for the interface and not for a dialog class, so the same behaviour serves both
    // complete dialogs. The first component that has it is told, and the search ends there.
    for (Engine::Component* component : animator.node()->components())
        if (auto* dialog = dynamic_cast<IEnableButtonAfterAnimation*>(component)) {
            dialog->EnableButton();
            break;
        }
}

void AbstractEventCompleteDialog::EnableButton() {
    // The flags keep an animation that ends late from reviving the button once collecting has
    // begun.
    if (Engine::Button* collect = _collectButton.Get();
        collect != nullptr && !_hasCollected && !_collectingRewards)
        collect->SetInteractable(true);
}

void AbstractEventCompleteDialog::Collect() {
    // Lets one collection through. The button is also disabled, but a handler run from onCollect
    // could come back here directly.
    if (_hasCollected || _collectingRewards)
        return;
    _collectingRewards = true;
    if (Engine::Button* collect = _collectButton.Get())
        collect->SetInteractable(false);
    std::vector<Engine::Vector2> points;
    // One point for each origin, in the order of the list. An origin without a node or transform
    // gives (0, 0) instead of being dropped, so the positions in the list still line up.
    for (const auto& origin : _rewardExplosionTransforms) {
        Engine::Node* node = origin.Get();
        const Engine::Transform* transform =
            node != nullptr ? node->GetComponent<Engine::Transform>() : nullptr;
        const Engine::Vector3 position = transform != nullptr ? transform->position() : Engine::Vector3{};
        // Only x and y are passed on; the depth is dropped.
        points.push_back({position.x, position.y});
    }
    // Marked first: a handler that collects again, or closes, finds it done.
    _hasCollected = true;
    // The handlers run while the dialog still stands, as the controller's subscription is held by
    // this very event; the dialog closes after them.
    onCollect.Invoke(points);
    Close();
}

void AbstractEventCompleteDialog::OnClosed() {
    const auto& sources = DialogSources();
    // Production restarts only when the map is the screen in front. Without a source to tell, it
    // is not restarted.
    if (sources.mapIsCurrentScreen && sources.mapIsCurrentScreen() && sources.restartMapProduction)
        sources.restartMapProduction();
    DialogBase::OnClosed();
}

void AbstractEventCompleteDialog::OnDestroy() {
    // The click handler captures the dialog, so it is dropped before the base class tears the rest
    // down.
    _collectClick.Reset();
    DialogBase::OnDestroy();
}

void EventCompleteDialog::SetBackgroundImage(std::shared_ptr<const Engine::Sprite> sprite) {
    // A null sprite leaves the picture as it is, so UpdateUI can pass on whatever the theme
    // returns.
    SetDialogSprite(_backgroundImage, std::move(sprite));
}

void EventCompleteDialog::SetEventLiquorImage(std::shared_ptr<const Engine::Sprite> sprite) {
    SetDialogSprite(_eventLiquorImage, std::move(sprite));
}

void EventCompleteDialog::UpdateUI() {
    const auto& sources = DialogSources();
    DialogParts::SetLabel(_titleText, CallText(sources.storyName));
    DialogParts::SetLabelIfGiven(_collectButtonText,
                                 DialogEventText(&EventCommonLocalizationSettings::collectRewards));
    const auto summary = sources.summary ? sources.summary() : nullptr;
    const double liquor = summary != nullptr ? summary->liquor() : 0;
    // The conversion is worked out now from the event's balance. PreviousEventCompleteDialog reads
    // a figure already stored in the summary instead. Without a converter the permanent count
    // shows the text for 0.
    const double converted = sources.convertEventLiquor ? sources.convertEventLiquor(liquor) : 0;
    DialogParts::SetLabel(_eventLiquorCountText, RewardQuantityText(liquor));
    DialogParts::SetLabel(_permanentLiquorCountText, RewardQuantityText(converted));
    if (const EventThemeSettings* theme = DialogTheme()) {
        SetBackgroundImage(theme->baseThemePanel());
        SetEventLiquorImage(theme->GetCurrencySpriteFromCurrency(UserDataCurrency::Liquor));
    }
}

AbstractEventCompleteDialog::EventResult EventCompleteDialog::CreateEventResult() {
    EventResult result = ResultOfTheListInForce();
    const auto& sources = DialogSources();
    // The breadcrumb is written even without a summary, with an empty event id.
    const auto summary = sources.summary ? sources.summary() : nullptr;
    if (sources.breadcrumb)
        sources.breadcrumb("[EventController] Completed Event",
                           {{"eventID", summary != nullptr ? summary->eventID() : std::string()}});
    return result;
}

void PreviousEventCompleteDialog::UpdateUI() {
    DialogParts::SetLabelIfGiven(_titleText,
                                 DialogSources().UiText(EventUiTexts::collectPreviousRewardsDialogTitle));
    DialogParts::SetLabelIfGiven(
        _bonusLiquorText, DialogSources().UiText(EventUiTexts::collectPreviousRewardsDialogLiquorBonusTitle));
    DialogParts::SetLabelIfGiven(_collectButtonText,
                                 DialogSources().UiText(EventUiTexts::collectPreviousRewardsDialogButton));
    const auto summary = DialogSources().summary ? DialogSources().summary() : nullptr;
    // Both counters get the same converted amount, unlike in EventCompleteDialog, where the first
    // shows the event's own balance.
    const std::string converted = RewardQuantityText(summary != nullptr ? summary->convertedLiquor() : 0);
    DialogParts::SetLabel(_eventLiquorCountText, converted);
    DialogParts::SetLabel(_permanentLiquorCountText, converted);
}

AbstractEventCompleteDialog::EventResult PreviousEventCompleteDialog::CreateEventResult() {
    // The list in force after an event is the summary's own (the backend's when it sent one).
    EventResult result = ResultOfTheListInForce();
    // The ids are joined with commas and no spaces, so rewards "a" and "b" are reported as "a,b".
    // Null entries are passed over.
    std::string unlockedIds;
    for (const auto& item : result.unlockedRewards)
        if (item != nullptr)
            unlockedIds += (unlockedIds.empty() ? "" : ",") + RewardIdOf(*item);
    const auto& sources = DialogSources();
    const auto summary = sources.summary ? sources.summary() : nullptr;
    // Carries more than the current event's breadcrumb does: the summary's figures and the
    // unlocked ids go along with the event id.
    if (sources.breadcrumb)
        sources.breadcrumb("[EventController] Completed Previous Event",
                           {{"eventID", summary != nullptr ? summary->eventID() : std::string()},
                            {"data", summary != nullptr ? SummaryFigures(*summary) : std::string()},
                            {"unlockedRewards", unlockedIds}});
    return result;
}

// --- registration ---

void RegisterEventUiTypes() {
    // Registration happens on the first call only; later calls find the flag initialised and do
    // nothing.
    static const bool once = [] {
        EventButton::RegisterTypes();
        EventButtonContainer::RegisterType();
        EventRewardCard::RegisterTypes();
        BaseEventThemePanel::RegisterTypes();
        EventTimerDisplay::RegisterType();
        // Registered by name as a state machine behaviour, apart from the component types, since
        // it hangs on an animator's state and not on a node.
        Engine::StateMachineBehaviours::Register<EventCurrenyConversionAnimation>(
            "EventCurrenyConversionAnimation");
        using Engine::Fields;
        Fields::Register<EventComingSoonDialog, Engine::SerializableComponent>(
            "EventComingSoonDialog", {Fields::Field("_titleText", &EventComingSoonDialog::_titleText),
                                      Fields::Field("_contentText", &EventComingSoonDialog::_contentText),
                                      Fields::Field("_buttonText", &EventComingSoonDialog::_buttonText),
                                      Fields::Field("_button", &EventComingSoonDialog::_button)});
        using S = EventStartDialog;
        Fields::Register<S, Engine::SerializableComponent>(
            "EventStartDialog",
            {Fields::Field("_titleText", &S::_titleText), Fields::Field("_contentText", &S::_contentText),
             Fields::Field("_leaderboardRewardsText", &S::_leaderboardRewardsText),
             Fields::Field("_cancelButtonText", &S::_cancelButtonText),
             Fields::Field("_okButtonText", &S::_okButtonText),
             Fields::Field("_cardGroupRenderer", &S::_cardGroupRenderer),
             Fields::Field("_leaderboardCardGroupRenderer", &S::_leaderboardCardGroupRenderer),
             Fields::Field("_heightWithoutLeaderboardRewards", &S::_heightWithoutLeaderboardRewards),
             Fields::Field("_heightWithLeaderboardRewards", &S::_heightWithLeaderboardRewards),
             Fields::Field("_dialogLayoutRect", &S::_dialogLayoutRect),
             Fields::Field("_okButton", &S::_okButton), Fields::Field("_cancelButton", &S::_cancelButton)});
        using I = EventInfoDialog;
        Fields::Register<I, Engine::SerializableComponent>(
            "EventInfoDialog", {Fields::Field("_titleText", &I::_titleText),
                                Fields::Field("_rulesHeaderText", &I::_rulesHeaderText),
                                Fields::Field("_rulesContentText", &I::_rulesContentText),
                                Fields::Field("_okButtonText", &I::_okButtonText),
                                Fields::Field("_rewardsContainer", &I::_rewardsContainer),
                                Fields::Field("_backgroundImage", &I::_backgroundImage),
                                Fields::Field("_okButton", &I::_okButton)});
        using L = EventLeaveDialog;
        Fields::Register<L, Engine::SerializableComponent>(
            "EventLeaveDialog",
            {Fields::Field("_titleText", &L::_titleText), Fields::Field("_contentText", &L::_contentText),
             Fields::Field("_cancelButtonText", &L::_cancelButtonText),
             Fields::Field("_okButtonText", &L::_okButtonText), Fields::Field("_okButton", &L::_okButton),
             Fields::Field("_cancelButton", &L::_cancelButton)});
        using G = EventLoadingDialog;
        Fields::Register<G, Engine::SerializableComponent>(
            "EventLoadingDialog",
            {Fields::Field("_posterImage", &G::_posterImage),
             Fields::Field("_backingImage", &G::_backingImage), Fields::Field("_titleText", &G::_titleText),
             Fields::Field("_loadingText", &G::_loadingText),
             Fields::Field("_loadingMessageText", &G::_loadingMessageText),
             Fields::Field("_loadingProgressText", &G::_loadingProgressText),
             Fields::Field("_loadingProgressImage", &G::_loadingProgressImage)});
        using A = AbstractEventCompleteDialog;
        // The fields of the abstract base are kept in a list of their own because the base itself
        // is not registered; both concrete dialogs take them over from here.
        const std::vector<Engine::FieldDescription> complete = {
            Fields::Field("_titleText", &A::_titleText),
            Fields::Field("_eventLiquorCountText", &A::_eventLiquorCountText),
            Fields::Field("_permanentLiquorCountText", &A::_permanentLiquorCountText),
            Fields::Field("_rewardsContainer", &A::_rewardsContainer),
            Fields::Field("_collectButtonText", &A::_collectButtonText),
            Fields::Field("_collectButton", &A::_collectButton),
            Fields::Field("_rewardExplosionTransforms", &A::_rewardExplosionTransforms)};
        // Takes the dialog's own fields by value and puts the shared ones in front, so the result
        // lists the seven common fields first and then the dialog's own.
        auto withCompleteFields = [&complete](std::vector<Engine::FieldDescription> own) {
            own.insert(own.begin(), complete.begin(), complete.end());
            return own;
        };
        Fields::Register<EventCompleteDialog, Engine::SerializableComponent>(
            "EventCompleteDialog",
            withCompleteFields(
                {Fields::Field("_backgroundImage", &EventCompleteDialog::_backgroundImage),
                 Fields::Field("_eventLiquorImage", &EventCompleteDialog::_eventLiquorImage)}));
        Fields::Register<PreviousEventCompleteDialog, Engine::SerializableComponent>(
            "PreviousEventCompleteDialog",
            withCompleteFields(
                {Fields::Field("_bonusLiquorText", &PreviousEventCompleteDialog::_bonusLiquorText)}));
        // The dialog classes by their stored names: the map configuration lists the event's dialogs
        // by them, and the event's loads wait on any other dialog that is open.
        const auto dialogClass = [](std::type_index type, const char* name) {
            Moorfield::Core::TypeRegistry::RegisterStoredName(type, name);
        };
        // Only the concrete dialogs get a stored name. A new event dialog needs a line here as
        // well as its field registration above.
        dialogClass(typeid(EventComingSoonDialog), "EventComingSoonDialog");
        dialogClass(typeid(EventStartDialog), "EventStartDialog");
        dialogClass(typeid(EventInfoDialog), "EventInfoDialog");
        dialogClass(typeid(EventLeaveDialog), "EventLeaveDialog");
        dialogClass(typeid(EventLoadingDialog), "EventLoadingDialog");
        dialogClass(typeid(EventCompleteDialog), "EventCompleteDialog");
        dialogClass(typeid(PreviousEventCompleteDialog), "PreviousEventCompleteDialog");
        return true;
    }();
    (void)once;
}
