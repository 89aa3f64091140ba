/*
 * Turns a changing goal value into a staged display of bar, label, dots and reward card. The
 * displayed value lags behind the live one: the drawing helpers read the displayed value, and the
 * progress routine moves it threshold by threshold until it meets the live value. A goal change
 * leads either straight to AnimateProgress or through a wait for a quiet map and InitialUpdate.
 * Goal changes count from Setup on, until Cleanup undoes it. Progress runs as nested routines, in
 * which the outer one yields on fills, overlay animations and story scenes in turn.
 */
#include "map/RewardTrackerDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "core/text/FormattingUtilities.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "events/ports/EventMilestoneList.h"
#include "map/RewardOverlay.h"
#include "ui/GameScreenManager.h"
#include "ui/ProgressBar.h"

namespace {

constexpr double kDotTweenHalfSeconds = 0.175;

std::string FormatValue(double value) {
    return FormattingUtilities::FormatDoubles(value, true, true, 2, true);
}

// NaN needs its own test because std::clamp would hand it back unchanged; here it becomes 0, so a
// bad share empties the bar.
double Clamp01(double t) {
    return std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
}

}  // namespace

// One shared set of rules. Any of its functions may be unset, and calling an empty std::function
// throws, so callers test a rule before they use it.
RewardTrackerDisplay::Rules& RewardTrackerDisplay::rules() {
    return Engine::Wired<Rules>("map");
}

// --- set-up ---

void RewardTrackerDisplay::Setup(IEventMilestoneList* milestoneList) {
    if (_isSetup)
        return;
    if (milestoneList == nullptr) {
        Moorfield::Core::Debug::LogError(
            "RewardTrackerDisplay.Setup: no milestone list; the tracker stays empty.");
        return;
    }
    if (Engine::CanvasGroup* rays = _raysHideGroup.Get())
        rays->alpha = 0;
    _progressRoutine = {};

    _milestones = milestoneList;
    // The thresholds are a copy taken once, so dots and bar work from the same amounts until the
    // next setup.
    _milestoneThresholds = milestoneList->requiredAmounts();

    _infoButtonSubscription = {};
    if (Engine::Button* button = _infoButton.Get())
        _infoButtonSubscription = button->onClick.Subscribe([this] { HandleInfoButtonClicked(); });

    if (Engine::Image* goal = _goalImage.Get(); goal != nullptr && rules().goalIcon)
        goal->SetSprite(rules().goalIcon());
    if (Engine::Image* finalReward = _finalRewardImage.Get();
        finalReward != nullptr && rules().finalRewardIcon)
        finalReward->SetSprite(rules().finalRewardIcon());

    CreateDots();
    // The flag means that a subscription is held; Cleanup resets both together.
    if (!_isSafeToSubscribeToGoalVariable) {
        _goalVariableSubscription =
            milestoneList->SubscribeToGoalVariable([this] { OnGoalVariableChanged(); });
        _isSafeToSubscribeToGoalVariable = true;
    }
    if (RewardOverlay* overlay = _rewardOverlay.Get())
        overlay->Setup(this);

    _isSetup = true;
    // A hidden node cannot run the waiting routine, so it shows the last seen value at once; a
    // visible one starts the wait, which ends in InitialUpdate.
    if (!node()->activeInHierarchy()) {
        _progressBarDisplayedValue =
            rules().lastSeenEventGoalProgress ? rules().lastSeenEventGoalProgress() : 0;
        SyncWithDisplayedValue();
    } else if (!isProgressRoutineRunning()) {
        StartNeutralStateWait();
    }
}

void RewardTrackerDisplay::Cleanup() {
    if (!_isSetup)
        return;
    for (const Engine::Ref<Engine::Image>& dot : _progressDots)
        if (Engine::Image* image = dot.Get())
            Engine::Node::Destroy(image->node());
    _progressDots.clear();
    if (Engine::Image* glow = _progressDotGlow.Get())
        Engine::Node::Destroy(glow->node());
    _progressDotGlow = nullptr;
    _goalVariableSubscription = {};
    _isSafeToSubscribeToGoalVariable = false;
    _infoButtonSubscription = {};
    if (_progressRoutine)
        StopRoutine(_progressRoutine);
    if (_waitForIdleMapScreen)
        StopRoutine(_waitForIdleMapScreen);
    if (_fillRoutine)
        StopRoutine(_fillRoutine);
    // The task is not a routine of this component, so StopRoutine does not reach it and it needs
    // its own stop.
    if (_waitTask && _waitTask->Running())
        _waitTask->Stop();
    _waitTask.reset();
    _progressRoutine = {};
    _waitForIdleMapScreen = {};
    _isWaitingForIdleMapScreen = false;
    _isAnimatingRewardProgress = false;
    _milestones = nullptr;
    _isSetup = false;
}

void RewardTrackerDisplay::OnDestroy() {
    Cleanup();
}

// Hiding the tracker ends its animations (as hiding ends the routines of a
// node in the engine the tracker was designed for); showing it again settles
// on the value it shows, and the next change animates from there.
void RewardTrackerDisplay::OnDisable() {
    StopAllRoutines();
    _progressRoutine = {};
    _waitForIdleMapScreen = {};
    _fillRoutine = {};
}

void RewardTrackerDisplay::OnEnable() {
    if (!_isSetup)
        return;
    SyncWithDisplayedValue();
    if (IndexAt(_progressBarDisplayedValue) == _milestoneThresholds.size())
        PlayOverlay(ANIMATION_STATE_REWARD_FINAL_IDLE);
    _progressRoutine = {};
    _isWaitingForIdleMapScreen = false;
    _isAnimatingRewardProgress = false;
}

void RewardTrackerDisplay::CreateDots() {
    Engine::Node* container = _milestoneDotContainer.Get();
    if (container == nullptr)
        return;
    // The glow is one node shared by the dots. It stays out of the container's layout since
    // DotTween moves it to the dot being tweened, and it is inactive until the first tween.
    Engine::Node* glowNode = Engine::Node::Create("Dot Glow", container);
    glowNode->AddComponent<Engine::RectTransform>();
    auto* glow = glowNode->AddComponent<Engine::Image>();
    glow->SetSprite(_milestoneTransitionGlow);
    glowNode->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    glowNode->SetActive(false);
    _progressDotGlow = glow;
    for (const double threshold : _milestoneThresholds) {
        Engine::Node* dotNode = Engine::Node::Create("Dot " + Engine::Format("{0}", threshold), container);
        dotNode->AddComponent<Engine::RectTransform>();
        _progressDots.emplace_back(dotNode->AddComponent<Engine::Image>());
    }
    SyncDots(false);
}

// --- values ---

size_t RewardTrackerDisplay::IndexAt(double value) const {
    // The list's index is read as the count of passed milestones, which is also the index of the
    // next one. It is held between 0 and the number of thresholds: with three thresholds, -1
    // becomes 0 and 5 becomes 3, and 3 means none is left.
    return _milestones ? std::min(size_t(std::max(0, _milestones->GetThresholdIndexAtValue(value))),
                                  _milestoneThresholds.size())
                       : 0;
}

size_t RewardTrackerDisplay::CurrentIndex() const {
    return IndexAt(LiveValue());
}

// A NaN or infinite goal value is logged and replaced with the displayed value, so the bad number
// does not travel on into the bar, the label or the stored progress.
double RewardTrackerDisplay::LiveValue() const {
    if (_milestones == nullptr)
        return _progressBarDisplayedValue;
    const double value = _milestones->goalVariable();
    if (std::isfinite(value))
        return value;
    Moorfield::Core::Debug::LogError(
        "RewardTrackerDisplay: the event's goal value is not a number; the tracker "
        "keeps the value it shows.");
    return _progressBarDisplayedValue;
}

// The lower end of the stretch that leads to the threshold at index. With thresholds 100 and 300,
// index 0 gives 0, index 1 gives 100 and index 2 gives 300; an index beyond that gives 0.
double RewardTrackerDisplay::ThresholdBefore(size_t index) const {
    return index == 0 || index > _milestoneThresholds.size() ? 0.0 : _milestoneThresholds[index - 1];
}

bool RewardTrackerDisplay::IsValueLastThreshold(double value) const {
    return !_milestoneThresholds.empty() && value >= _milestoneThresholds.back();
}

double RewardTrackerDisplay::GetProgressPercentageForMilestoneAtValue(double value) const {
    if (_milestoneThresholds.empty())
        return 1;
    size_t upperIndex = _milestoneThresholds.size() - 1;
    for (size_t i = 0; i < _milestoneThresholds.size(); ++i)
        if (_milestoneThresholds[i] > value) {
            upperIndex = i;
            break;
        }
    const double upper = _milestoneThresholds[upperIndex];
    const double lower = ThresholdBefore(upperIndex);
    // A stretch of no length, as between two equal thresholds, would divide by zero, so it counts
    // as either full or empty.
    if (!(upper > lower))
        return value >= upper ? 1.0 : 0.0;
    // With thresholds 100 and 300, value 150 gives (150 - 100) / 200 = 0.25. A value of exactly
    // 100 already belongs to the next stretch and gives 0.
    return Clamp01((value - lower) / (upper - lower));
}

double RewardTrackerDisplay::GetProgressPercentageForCurrentMilestone() const {
    return GetProgressPercentageForMilestoneAtValue(LiveValue());
}

// The stored count may come from a longer milestone list, so it is clamped before it serves as an
// index. Without a stored count the fallback comes back, which callers choose so that nothing
// counts as unwatched.
int32_t RewardTrackerDisplay::WatchedMilestones(size_t fallback) const {
    const int32_t watched = Engine::Prefs::GetInt(LATEST_WATCHED_PLOTPOINT, static_cast<int32_t>(fallback));
    return std::clamp(watched, 0, static_cast<int32_t>(_milestoneThresholds.size()));
}

bool RewardTrackerDisplay::IsSafeForAnimation() const {
    if (rules().isSafeForRewardTrackerAnimation)
        return rules().isSafeForRewardTrackerAnimation();
    const GameScreenManager* screens = GameScreenManager::instance();
    return screens != nullptr && screens->IsSafeForRewardTrackerAnimation();
}

// --- the display ---

void RewardTrackerDisplay::SyncWithDisplayedValue() {
    SyncDots(false);
    UpdateProgressLabelAndReward();
}

void RewardTrackerDisplay::UpdateProgressLabelAndReward() {
    UpdateProgressBarText();
    UpdateRewardImage();
}

void RewardTrackerDisplay::AnimatorUpdateDots() {
    SyncDots(true);
}

void RewardTrackerDisplay::SyncDots(bool animate) {
    for (size_t i = 0; i < _milestoneThresholds.size() && i < _progressDots.size(); ++i) {
        Engine::Image* dot = _progressDots[i].Get();
        if (dot == nullptr)
            continue;
        // Dots follow the displayed value, not the live one, so a dot turns complete when the
        // display reaches its threshold rather than when the goal does.
        const auto& sprite =
            _progressBarDisplayedValue >= _milestoneThresholds[i] ? _milestoneComplete : _milestoneIncomplete;
        // DotTween swaps the sprite itself, hence the skip. A hidden node cannot run the tween and
        // an unchanged dot needs none, so both take the direct path below.
        if (animate && dot->sprite() != sprite && node()->activeInHierarchy()) {
            StartRoutine(DotTween(dot, sprite));
            continue;
        }
        dot->SetSprite(sprite);
        dot->SetNativeSize();
    }
}

void RewardTrackerDisplay::SetBar(double share) {
    if (ProgressBar* bar = _progressBar.Get())
        bar->SetProgress(static_cast<float>(Clamp01(share)));
}

void RewardTrackerDisplay::UpdateProgressBarText() {
    Engine::RichText* label = _progressLabel.Get();
    const double value = _progressBarDisplayedValue;
    if (IsValueLastThreshold(value) || _milestoneThresholds.empty()) {
        SetBar(1);
        if (label)
            label->SetText(FormatValue(value));
        return;
    }
    const double next = _milestoneThresholds[std::min(IndexAt(value), _milestoneThresholds.size() - 1)];
    if (label)
        label->SetText(FormatValue(value) + "/" + FormatValue(next));
    SetBar(GetProgressPercentageForMilestoneAtValue(value));
}

void RewardTrackerDisplay::UpdateRewardImage() {
    Engine::Image* icon = _currentRewardImage.Get();
    Engine::Image* backing = _currentRewardBacking.Get();
    if (IsValueLastThreshold(_progressBarDisplayedValue) || _milestoneThresholds.empty()) {
        if (icon)
            icon->SetSprite(nullptr);
        if (backing)
            backing->SetSprite(nullptr);
        // Drawing has a side effect here: the trigger also lowers the overlay's done flag, so a
        // redraw during a PlayAndWait changes what that wait sees.
        PlayOverlay(ANIMATION_STATE_REWARD_FINAL_IDLE);
        return;
    }
    const size_t next = IndexAt(_progressBarDisplayedValue);
    if (icon && rules().rewardIcon)
        icon->SetSprite(rules().rewardIcon(next));
    if (backing && rules().rewardBacking)
        backing->SetSprite(rules().rewardBacking(next));
}

void RewardTrackerDisplay::PlayOverlay(const char* trigger) {
    if (RewardOverlay* overlay = _rewardOverlay.Get())
        overlay->PlayAnimation(trigger);
}

Engine::Button* RewardTrackerDisplay::infoButton() const {
    return _infoButton.Get();
}

void RewardTrackerDisplay::ElevateRewardLayer(bool elevate) {
    Engine::Canvas* canvas = _rewardCanvas.Get();
    if (canvas == nullptr)
        return;
    // The canvas's own order is read on the first call, before anything here changes it, so that
    // lowering can put it back; a negative field means not read yet.
    if (_rewardCanvasSortingOrder < 0)
        _rewardCanvasSortingOrder = canvas->sortingOrder;
    if (!elevate) {
        canvas->sortingOrder = _rewardCanvasSortingOrder;
        return;
    }
    const GameScreenManager* screens = GameScreenManager::instance();
    Engine::Node* effects = screens ? screens->_effectsContainer.Get() : nullptr;
    // Climbs from the effects container to the nearest canvas and goes one above it: order 10
    // there gives 11 here. If there is no container or canvas, the order stays as it is.
    for (Engine::Node* at = effects; at != nullptr; at = at->parent())
        if (auto* effectsCanvas = at->GetComponent<Engine::Canvas>()) {
            canvas->sortingOrder = effectsCanvas->sortingOrder + 1;
            return;
        }
}

void RewardTrackerDisplay::HandleInfoButtonClicked() {
    if (rules().playOpenMenu)
        rules().playOpenMenu();
    if (IsValueLastThreshold(LiveValue()) && _raysHideGroup.Get() && node()->activeInHierarchy())
        StartRoutine(FadeRays());
    OnInfoButtonPressed.Invoke();
}

// --- when the value moves ---

void RewardTrackerDisplay::StartNeutralStateWait() {
    if (!node()->activeInHierarchy())
        return;
    _waitForIdleMapScreen = StartRoutine(WaitForMapScreenNeutralState());
}

Engine::Routine RewardTrackerDisplay::WaitForMapScreenNeutralState() {
    _isWaitingForIdleMapScreen = true;
    _progressBarDisplayedValue = rules().lastSeenEventGoalProgress ? rules().lastSeenEventGoalProgress() : 0;
    SyncWithDisplayedValue();
    while (!IsSafeForAnimation())
        co_yield Engine::WaitForSeconds{NEUTRAL_STATE_POLL_SECONDS};
    _isWaitingForIdleMapScreen = false;
    InitialUpdate();
}

// Works through a reference that is looked up again after each wait, since the tracker can be
// destroyed or cleaned up while the task sleeps; in both cases the task ends without touching it.
Engine::Routine RewardTrackerDisplay::NeutralStateTask(Engine::Ref<RewardTrackerDisplay> self) {
    if (RewardTrackerDisplay* tracker = self.Get()) {
        tracker->_isWaitingForIdleMapScreen = true;
        tracker->_progressBarDisplayedValue =
            rules().lastSeenEventGoalProgress ? rules().lastSeenEventGoalProgress() : 0;
        tracker->SyncWithDisplayedValue();
    }
    for (;;) {
        RewardTrackerDisplay* tracker = self.Get();
        if (tracker == nullptr || !tracker->_isSetup)
            co_return;
        if (tracker->IsSafeForAnimation()) {
            tracker->_isWaitingForIdleMapScreen = false;
            tracker->InitialUpdate();
            co_return;
        }
        co_yield Engine::WaitForSeconds{NEUTRAL_STATE_POLL_SECONDS};
    }
}

void RewardTrackerDisplay::InitialUpdate() {
    // Read before AnimateProgress overwrites the stored value with the live one; the displayed
    // value then keeps the old starting point for the routine.
    _progressBarDisplayedValue = rules().lastSeenEventGoalProgress ? rules().lastSeenEventGoalProgress() : 0;
    const size_t current = CurrentIndex();
    const size_t shown = IndexAt(_progressBarDisplayedValue);
    bool upToDate = false;
    if (current != 0) {
        upToDate = current == shown;
        // With no stored count the current one is taken as watched, so a missing count alone does
        // not cause a replay.
        if (!Engine::Prefs::HasKey(LATEST_WATCHED_PLOTPOINT))
            Engine::Prefs::SetInt(LATEST_WATCHED_PLOTPOINT, static_cast<int32_t>(current));
    } else {
        Engine::Prefs::SetInt(LATEST_WATCHED_PLOTPOINT, 0);
        upToDate = shown == 0;
    }
    // Catches an unlock that was cut short: if the last seen and the live value are both past two
    // of five milestones but watched is 1, the second unlock plays again.
    const int32_t watched = WatchedMilestones(current);
    if (!upToDate || watched < static_cast<int32_t>(current)) {
        AnimateProgress();
        return;
    }
    if (rules().refreshMilestoneProgress)
        rules().refreshMilestoneProgress();
    _progressBarDisplayedValue = LiveValue();
    SyncWithDisplayedValue();
    if (IndexAt(_progressBarDisplayedValue) == _milestoneThresholds.size())
        PlayOverlay(ANIMATION_STATE_REWARD_FINAL_IDLE);
}

void RewardTrackerDisplay::OnGoalVariableChanged() {
    if (!_isSetup)
        return;
    if (IsSafeForAnimation()) {
        AnimateProgress();
        return;
    }
    // The wait or routine under way reads the live value itself later on, so this change needs no
    // second one.
    if (_isWaitingForIdleMapScreen || _isAnimatingRewardProgress || isProgressRoutineRunning())
        return;
    // Raised before the task starts, so another goal change before its first step does not create
    // a second task.
    _isWaitingForIdleMapScreen = true;
    _waitTask = Moorfield::Core::TaskManager::CreateTask(NeutralStateTask(this));
    _waitTask->Start();
}

void RewardTrackerDisplay::AnimateProgress() {
    if (rules().refreshMilestoneProgress)
        rules().refreshMilestoneProgress();
    const double live = LiveValue();
    // The live value is stored before the unlocks have played. If they are cut off, the stored
    // value no longer shows it, and the watched count in the preferences is what brings them back.
    if (rules().setLastSeenEventGoalProgress)
        rules().setLastSeenEventGoalProgress(live);
    if (!node()->activeInHierarchy()) {
        _progressBarDisplayedValue = live;
        SyncWithDisplayedValue();
        return;
    }
    // A running routine looks at the live value again before it settles, so a second one is not
    // started.
    if (!isProgressRoutineRunning())
        _progressRoutine = StartRoutine(ProgressRoutine());
}

Engine::Routine RewardTrackerDisplay::ProgressRoutine() {
    while (rules().isDialogOpen
               ? rules().isDialogOpen()
               : GameScreenManager::instance() != nullptr && GameScreenManager::instance()->isDialogOpen())
        co_yield nullptr;

    _isAnimatingRewardProgress = true;
    size_t displayedIndex = IndexAt(_progressBarDisplayedValue);
    size_t targetIndex = CurrentIndex();
    const size_t completedIndex = _milestoneThresholds.size();
    bool consecutive = false;

    if (displayedIndex != completedIndex) {
        const auto watched = static_cast<size_t>(WatchedMilestones(displayedIndex));
        // Steps the display back to the first unwatched unlock: displayed 2 and watched 1, with
        // thresholds 100, 300 and 600, puts the value at 100 and plays the unlock for 300 again.
        if (watched < displayedIndex) {
            displayedIndex = watched;
            _progressBarDisplayedValue = ThresholdBefore(watched);
            SyncWithDisplayedValue();
        }
    }

    for (;;) {
        while (displayedIndex < targetIndex) {
            const Engine::RoutineHandle fill = StartFill(1);
            if (!consecutive)
                co_yield fill;
            if (rules().playBreakpointHit)
                rules().playBreakpointHit();
            // Landing exactly on the threshold is what moves the loop on: the list must count a
            // reached threshold as passed, so that IndexAt below gives a higher index. Otherwise
            // the same unlock would repeat.
            _progressBarDisplayedValue = _milestoneThresholds[displayedIndex];
            if (consecutive) {
                AnimatorUpdateDots();
                co_yield PlayAndWait(ANIMATION_STATE_REWARD_UNLOCK);
            } else {
                co_yield PlayAndWait(ANIMATION_STATE_REWARD_UNLOCK_START);
            }
            co_yield PlayAndWait(ANIMATION_STATE_REWARD_UNLOCK_EXIT);
            co_yield PlayMilestonePlotPoint(displayedIndex);

            displayedIndex = IndexAt(_progressBarDisplayedValue);
            // Stored after the story scene has finished, so an unlock interrupted before this
            // point still counts as unwatched.
            Engine::Prefs::SetInt(LATEST_WATCHED_PLOTPOINT, static_cast<int32_t>(displayedIndex));
            RewardOverlay* overlay = _rewardOverlay.Get();
            if (displayedIndex == completedIndex) {
                co_yield PlayAndWait(ANIMATION_STATE_REWARD_UNLOCK_FINAL);
                if ((overlay = _rewardOverlay.Get()))
                    overlay->ClearSortingLayer();
                if (rules().refreshMilestoneProgress)
                    rules().refreshMilestoneProgress();
                continue;
            }
            // The new card is put in between the exit and the next animation; the displayed value
            // already points at the following reward.
            UpdateRewardImage();
            co_yield PlayAndWait(ANIMATION_STATE_REWARD_UNLOCK_NEXT);
            // Going from 0 to 3 of five milestones, the first two unlocks chain and the third
            // plays the end animation.
            if (displayedIndex == targetIndex)
                co_yield PlayAndWait(ANIMATION_STATE_REWARD_UNLOCK_END);
            else
                consecutive = true;
            if ((overlay = _rewardOverlay.Get()))
                overlay->ClearSortingLayer();
            if (rules().refreshMilestoneProgress)
                rules().refreshMilestoneProgress();
        }

        if (displayedIndex == completedIndex) {
            PlayOverlay(ANIMATION_STATE_REWARD_FINAL_IDLE);
            _progressBarDisplayedValue = LiveValue();
            SyncWithDisplayedValue();
            _progressRoutine = {};
            _isAnimatingRewardProgress = false;
            co_return;
        }
        PlayOverlay(ANIMATION_STATE_REWARD_IDLE);
        const double liveShare = GetProgressPercentageForCurrentMilestone();
        co_yield StartFill(liveShare);
        targetIndex = CurrentIndex();
        _progressBarDisplayedValue = LiveValue();
        const double bar = _progressBar.Get() ? _progressBar->progress() : liveShare;
        // A bar at 0.40 with a live share of 0.42 by now is close enough, and the sync below sets
        // the exact value. At 0.50, or with another milestone passed, the loop goes round again.
        if (std::abs(bar - GetProgressPercentageForCurrentMilestone()) >
                PROGRESS_BAR_DIFFERENCE_SIGNIFICANCE ||
            displayedIndex < targetIndex)
            continue;
        SyncWithDisplayedValue();
        _progressRoutine = {};
        _isAnimatingRewardProgress = false;
        co_return;
    }
}

Engine::RoutineHandle RewardTrackerDisplay::StartFill(double fillUntil) {
    if (_fillRoutine)
        StopRoutine(_fillRoutine);
    _fillRoutine = StartRoutine(FillProgressBar(fillUntil));
    return _fillRoutine;
}

// The bar runs from the displayed value's share to fillUntil over
// |fillUntil - start| * _secondsForBarFill seconds (at least 0.01 s), in
// either direction, while the label counts up to the next threshold or the
// live value, whichever is smaller.
Engine::Routine RewardTrackerDisplay::FillProgressBar(double fillUntil) {
    const double start = GetProgressPercentageForMilestoneAtValue(_progressBarDisplayedValue);
    // A negative or non-finite scene value counts as 0; the floor of 0.01 then keeps the divisions
    // by duration valid.
    const double seconds =
        std::isfinite(_secondsForBarFill) ? std::max(0.0, double(_secondsForBarFill)) : 0.0;
    const double duration = std::max(0.01, std::abs(fillUntil - start) * seconds);
    const size_t nextIndex = _milestoneThresholds.empty() ? 0
                                                          : std::min(IndexAt(_progressBarDisplayedValue),
                                                                     _milestoneThresholds.size() - 1);
    const double next = _milestoneThresholds.empty() ? 0 : _milestoneThresholds[nextIndex];
    // With thresholds 100 and 300, displayed 150 and live 250, the label counts to 250 while the
    // bar runs from 0.25 to 0.75, in half a second at one second per full bar.
    const double upperLimit = std::min(next, LiveValue());
    const std::string rightText = FormatValue(next);
    const double difference = upperLimit - _progressBarDisplayedValue;
    double shown = _progressBarDisplayedValue;
    double t = 0;
    Engine::RichText* label = nullptr;
    while (t < 1) {
        const double frame = Engine::Time::deltaTime();
        t += frame / duration;
        SetBar(start + (fillUntil - start) * Clamp01(t));
        shown = std::min(upperLimit, shown + difference * frame / duration);
        if ((label = _progressLabel.Get()))
            label->SetText(FormatValue(shown) + "/" + rightText);
        co_yield nullptr;
    }
    if ((label = _progressLabel.Get()))
        label->SetText(FormatValue(upperLimit) + "/" + rightText);
    SetBar(fillUntil);
}

// A trigger has to lead to a done flag, from a state exit or an animation event, because the wait
// has no time limit. A missing or destroyed overlay ends it.
Engine::Routine RewardTrackerDisplay::PlayAndWait(const char* trigger) {
    RewardOverlay* overlay = _rewardOverlay.Get();
    if (overlay == nullptr)
        co_return;
    overlay->PlayAnimation(trigger);
    const Engine::Ref<RewardOverlay> watched = overlay;
    while (watched && !watched->rewardOverlayAnimDone())
        co_yield nullptr;
}

Engine::Routine RewardTrackerDisplay::PlayMilestonePlotPoint(size_t index) {
    if (!rules().showMilestonePlotPoint)
        co_return;
    // The flag is shared with the callback, which may still be called after this routine has been
    // stopped and its frame is gone.
    auto finished = std::make_shared<bool>(false);
    if (!rules().showMilestonePlotPoint(index, [finished] { *finished = true; }))
        co_return;
    while (!*finished)
        co_yield nullptr;
}

Engine::Routine RewardTrackerDisplay::DotTween(Engine::Ref<Engine::Image> dot,
                                               std::shared_ptr<const Engine::Sprite> sprite) {
    if (dot.Get() == nullptr)
        co_return;
    if (Engine::Image* glow = _progressDotGlow.Get()) {
        glow->node()->SetActive(true);
        Engine::GetTransform(glow->node())->SetPosition(Engine::GetTransform(dot->node())->position());
    }
    dot->SetSprite(sprite);
    dot->SetNativeSize();
    for (int half = 0; half < 2; ++half) {
        double t = 0;
        while (t < 1) {
            // Clamped so that a long frame cannot overshoot: the second half ends on t = 1, which
            // brings the dot back to scale 1 exactly.
            t = Clamp01(t + Engine::Time::deltaTime() / kDotTweenHalfSeconds);
            // Halfway through the first half grow is 0.5: the dot is at scale 1.5, the glow at 3
            // and half opaque.
            const float grow = static_cast<float>(half == 0 ? t : 1 - t);
            if (dot.Get() == nullptr)
                co_return;
            Engine::Transform* dotTransform = Engine::GetTransform(dot->node());
            dotTransform->localScale = {1 + grow, 1 + grow, 1};
            if (Engine::Image* glow = _progressDotGlow.Get()) {
                glow->color = Engine::Color{1, 1, 1, grow};
                Engine::GetTransform(glow->node())->localScale = dotTransform->localScale * 2.0f;
            }
            co_yield nullptr;
        }
    }
    if (Engine::Image* glow = _progressDotGlow.Get())
        glow->color = Engine::Color{1, 1, 1, 0};
}

// Fades from the present alpha to 0 in one second: starting at 0.8, a quarter of a second later it
// is 0.6.
Engine::Routine RewardTrackerDisplay::FadeRays() {
    Engine::CanvasGroup* rays = _raysHideGroup.Get();
    const float start = rays ? rays->alpha : 0;
    double t = 0;
    while (t < 1) {
        t += Engine::Time::deltaTime();
        if ((rays = _raysHideGroup.Get()))
            rays->alpha = static_cast<float>(start * (1 - Clamp01(t)));
        co_yield nullptr;
    }
    if ((rays = _raysHideGroup.Get()))
        rays->alpha = 0;
}

void RewardTrackerDisplay::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using R = RewardTrackerDisplay;
        F::Register<R, Engine::SerializableComponent>(
            "RewardTrackerDisplay",
            {F::Field("_milestoneDotContainer", &R::_milestoneDotContainer),
             F::Field("_progressBar", &R::_progressBar), F::Field("_finalRewardImage", &R::_finalRewardImage),
             F::Field("_currentRewardImage", &R::_currentRewardImage),
             F::Field("_currentRewardBacking", &R::_currentRewardBacking),
             F::Field("_infoButton", &R::_infoButton), F::Field("_goalImage", &R::_goalImage),
             F::Field("_progressLabel", &R::_progressLabel), F::Field("_rewardCanvas", &R::_rewardCanvas),
             F::Field("_secondsForBarFill", &R::_secondsForBarFill),
             F::Field("_rewardOverlay", &R::_rewardOverlay), F::Field("_raysHideGroup", &R::_raysHideGroup)});
        RewardOverlay::RegisterType();
        return true;
    }();
    (void)once;
}
