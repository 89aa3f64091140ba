/*
 * Shows the season pass's milestones as rows along a slider and moves them on as points come in.
 * The bar splits the player's total into a share per milestone, reports newly reached tiers, sets
 * the slider and hands the shares to the rows. Each row is a small state machine: a point report
 * wakes its current state, which redraws the counter or gives way to another state. Setup has to
 * come first, since it fills the milestone list over which later point changes are spread.
 */
#include "seasonpass/ui/SeasonPassProgressBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Debug.h"
#include "data/records/ArtConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFields.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassUtility.h"
#include "seasonpass/ui/ChallengeGoalRewardDisplay.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"
#include "seasonpass/ui/SeasonPassScreenUtility.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

namespace {

using Core::Debug;

// Gives null when the node or its RectTransform is missing, which the animations use to skip that
// part.
Engine::Transform* TransformOf(Engine::Node* node) {
    const auto* rect = node != nullptr ? node->GetComponent<Engine::RectTransform>() : nullptr;
    return rect != nullptr ? rect->transform() : nullptr;
}

void Show(const Engine::NodeReference& part, bool shown) {
    if (Engine::Node* node = part.Get())
        node->SetActive(shown);
}

}  // namespace

// --- MilestoneCounterDisplay ---

void MilestoneCounterDisplay::UpdateEarnedDisplay(std::shared_ptr<const Engine::Sprite> icon) {
    Show(_nonActiveContainer, true);
    Show(_activeContainer, false);
    Show(_earnedBadge, true);
    if (Engine::Image* centre = _centerImage.Get()) {
        centre->node()->SetActive(true);
        centre->SetSprite(std::move(icon));
    }
    // The centre shows either the season's icon or the tier number, so the text that
    // UpdateFutureDisplay turns on is hidden here.
    if (Engine::RichText* text = _centerText.Get())
        text->node()->SetActive(false);
}

void MilestoneCounterDisplay::UpdateActiveDisplay(int32_t progress, int32_t total,
                                                  std::shared_ptr<const Engine::Sprite> icon) {
    Show(_nonActiveContainer, false);
    Show(_activeContainer, true);
    if (Engine::Image* centre = _centerImage.Get()) {
        centre->node()->SetActive(true);
        centre->SetSprite(std::move(icon));
    }
    // A row with 50 of 100 points reads "50/100"; the bar passes this milestone's own share, not
    // the player's total.
    if (Engine::RichText* lower = _lowerText.Get())
        lower->SetText(Engine::Format("{0}/{1}", progress, total));
}

void MilestoneCounterDisplay::UpdateFutureDisplay(int32_t tier) {
    Show(_nonActiveContainer, true);
    Show(_activeContainer, false);
    if (Engine::Image* centre = _centerImage.Get())
        centre->node()->SetActive(false);
    Show(_earnedBadge, false);
    if (Engine::RichText* text = _centerText.Get()) {
        text->node()->SetActive(true);
        text->SetText(Engine::Format("{0}", tier));
    }
}

void MilestoneCounterDisplay::FlashIcon() {
    Engine::Image* flash = _flash.Get();
    if (flash == nullptr)
        return;
    // Stops a fade that is still running, so that it does not work against the new one on the same
    // colour.
    Engine::Tweens::Kill(flash);
    flash->node()->SetActive(true);
    // The fade leaves the colour at alpha 0, so it is set back before each flash. A flash lasts
    // 0.1 seconds and the icons of SeasonPassLootablePoints land 0.16 apart, so one flash is over
    // before the next landing.
    flash->color = _flashColor;
    const Engine::Ref<Engine::Image> held(flash);
    Engine::Tweens::Fade(flash, 0, 0.1f).OnComplete([held] {
        if (Engine::Image* image = held.Get())
            image->node()->SetActive(false);
    });
}

void MilestoneCounterDisplay::PlayAttract() {
    ++_attracts;
    Engine::Node* rays = _raysObject.Get();
    if (rays != nullptr)
        rays->SetActive(true);
    // The container and the icon pulse side by side and end together: 0.5 + 0.4 + 0.4 seconds here
    // and 0.15 + 0.45 + 0.3 + 0.4 for the icon, both 1.3.
    if (Engine::Transform* container = TransformOf(_nonActiveContainer.Get())) {
        Engine::Sequence pulse;
        pulse.Append(Engine::Tweens::Scale(container, {1.5f, 1.5f, 1}, 0.5f).SetEase(Engine::Ease::OutCubic))
            .AppendInterval(0.4f)
            .Append(Engine::Tweens::Scale(container, {1, 1, 1}, 0.4f).SetEase(Engine::Ease::InQuad));
        pulse.handle().SetTarget(this);
    }
    if (Engine::Transform* icon = TransformOf(_centerImage.Get() ? _centerImage.Get()->node() : nullptr)) {
        Engine::Sequence pop;
        pop.AppendInterval(0.15f)
            .Append(Engine::Tweens::Scale(icon, {1.7f, 1.7f, 1}, 0.45f).SetEase(Engine::Ease::OutCubic))
            .AppendInterval(0.3f)
            .Append(Engine::Tweens::Scale(icon, {1, 1, 1}, 0.4f).SetEase(Engine::Ease::InQuad));
        pop.handle().SetTarget(this);
    }
    // Only the rays' part follows, so a counter without rays has already been given its pulses.
    if (rays == nullptr)
        return;
    const Engine::Ref<Engine::Node> held(rays);
    Engine::Sequence shine;
    // Both branches last 1.5 seconds: a fade in and out around one second of full light, or a
    // plain wait when the rays have no CanvasGroup to fade.
    if (auto* group = rays->GetComponent<Engine::CanvasGroup>())
        shine.Append(Engine::Tweens::Fade(group, 1, 0.25f))
            .AppendInterval(1)
            .Append(Engine::Tweens::Fade(group, 0, 0.25f));
    else
        shine.AppendInterval(1.5f);
    shine.AppendCallback([held] {
        if (Engine::Node* node = held.Get())
            node->SetActive(false);
    });
    shine.handle().SetTarget(this);
    if (Engine::Transform* turned = TransformOf(rays)) {
        const Engine::Quaternion start = turned->localRotation;
        // Turns the rays evenly by 40 degrees from where they stood, at 20 degrees a second. They
        // are hidden after 1.5 seconds, at about 30 degrees, and the rest of the turn runs unseen.
        Engine::Tweens::To([] { return 0.0f; },
                           [held, start](float degrees) {
                               if (Engine::Transform* t = TransformOf(held.Get()))
                                   t->localRotation = start * Engine::Quaternion::Euler(0, 0, degrees);
                           },
                           -40.0f, 2.0f)
            .SetEase(Engine::Ease::Linear)
            .SetTarget(this);
    }
}

void MilestoneCounterDisplay::RegisterType() {
    using F = Engine::Fields;
    using C = MilestoneCounterDisplay;
    F::Register<C, Engine::SerializableComponent>(
        "MilestoneCounterDisplay",
        {F::Field("_nonActiveContainer", &C::_nonActiveContainer),
         F::Field("_activeContainer", &C::_activeContainer), F::Field("_earnedBadge", &C::_earnedBadge),
         F::Field("_centerImage", &C::_centerImage), F::Field("_centerText", &C::_centerText),
         F::Field("_lowerText", &C::_lowerText), F::Field("_raysObject", &C::_raysObject),
         F::Field("_flash", &C::_flash), F::Field("_flashColor", &C::_flashColor, Engine::Color::White())});
}

// --- the row's states ---

namespace {

// Gives the cards of both tracks the same look; a row that lacks one of them still updates the
// other.
void BothCards(SeasonPassMilestoneDisplay& display, void (ChallengeGoalRewardDisplay::*look)()) {
    if (ChallengeGoalRewardDisplay* free = display.FreeRewardDisplay())
        (free->*look)();
    if (ChallengeGoalRewardDisplay* paid = display.PremiumRewardDisplay())
        (paid->*look)();
}

}  // namespace

void DefaultMilestoneDisplayState::EnterState(SeasonPassMilestoneDisplay& display) {
    // A stopover: this state picks the real one and leaves during its own entry. Earned is tested
    // first, so a full row shows as earned even when it is marked active. Setup does not reset
    // _isActiveTier, so a row that is set up again while in progress goes straight back to the
    // next-reward look.
    if (display.IsEarned())
        display.TransitionToState(std::make_unique<EarnedMilestoneDisplayState>(false));
    else if (display.IsActiveTier())
        display.TransitionToState(std::make_unique<NextMilestoneDisplayState>());
    else
        display.TransitionToState(std::make_unique<FutureMilestoneDisplayState>());
}

// Takes no subscription: an earned row no longer reacts to point reports and stays so until Setup
// runs again. _shouldAnimate is false when the row is set up already earned and true when it fills
// while on show.
void EarnedMilestoneDisplayState::EnterState(SeasonPassMilestoneDisplay& display) {
    if (MilestoneCounterDisplay* counter = display.CounterDisplay()) {
        counter->UpdateEarnedDisplay(display.SeasonIcon());
        if (_shouldAnimate)
            counter->PlayAttract();
    }
    BothCards(display, &ChallengeGoalRewardDisplay::SetAsEarned);
}

void NextMilestoneDisplayState::EnterState(SeasonPassMilestoneDisplay& display) {
    if (MilestoneCounterDisplay* counter = display.CounterDisplay())
        counter->UpdateActiveDisplay(display.pointsEarned(), display.PointsRequired(), display.SeasonIcon());
    BothCards(display, &ChallengeGoalRewardDisplay::SetAsNextReward);
    // The handler can hold a plain pointer because the subscription ends with the state: ExitState
    // drops it, and the row's OnDestroy calls ExitState.
    SeasonPassMilestoneDisplay* row = &display;
    _pointsAdded = display.OnPointsAdded().Subscribe([row] {
        // A row at 40 of 100 that is told 70 redraws its counter; told 100, it turns to earned
        // with the animation.
        if (row->pointsEarned() < row->PointsRequired()) {
            if (MilestoneCounterDisplay* counter = row->CounterDisplay())
                counter->UpdateActiveDisplay(row->pointsEarned(), row->PointsRequired(), row->SeasonIcon());
        } else {
            row->TransitionToState(std::make_unique<EarnedMilestoneDisplayState>(true));
        }
    });
}

void NextMilestoneDisplayState::ExitState(SeasonPassMilestoneDisplay&) {
    // TransitionToState calls this before the next state enters, so only one state of a row
    // answers its reports.
    _pointsAdded.Reset();
}

void FutureMilestoneDisplayState::EnterState(SeasonPassMilestoneDisplay& display) {
    if (MilestoneCounterDisplay* counter = display.CounterDisplay())
        counter->UpdateFutureDisplay(display.Tier());
    BothCards(display, &ChallengeGoalRewardDisplay::SetAsFutureReward);
    SeasonPassMilestoneDisplay* row = &display;
    // Any report moves the row on, even one of 0 points: being told at all is the sign that its
    // turn has come. UpdateDisplayedPoints relies on this and stops after the active row. Points
    // that fill the row in one stroke skip the next-reward look.
    _pointsAdded = display.OnPointsAdded().Subscribe([row] {
        if (row->pointsEarned() < row->PointsRequired())
            row->TransitionToState(std::make_unique<NextMilestoneDisplayState>());
        else
            row->TransitionToState(std::make_unique<EarnedMilestoneDisplayState>(true));
    });
}

void FutureMilestoneDisplayState::ExitState(SeasonPassMilestoneDisplay&) {
    _pointsAdded.Reset();
}

// --- SeasonPassMilestoneDisplay ---

ChallengeGoalRewardDisplay* SeasonPassMilestoneDisplay::FreeRewardDisplay() const {
    return _freeRewardDisplay.Get();
}

ChallengeGoalRewardDisplay* SeasonPassMilestoneDisplay::PremiumRewardDisplay() const {
    return _premiumRewardDisplay.Get();
}

void SeasonPassMilestoneDisplay::Setup(MilestoneRewardPtr freeReward, MilestoneRewardPtr paidReward,
                                       int32_t points) {
    _freeReward = std::move(freeReward);
    _premiumReward = std::move(paidReward);
    if (ChallengeGoalRewardDisplay* free = FreeRewardDisplay())
        free->Setup(_freeReward);
    if (ChallengeGoalRewardDisplay* paid = PremiumRewardDisplay())
        paid->Setup(_premiumReward);
    // The points must be in place before the transition below, since DefaultMilestoneDisplayState
    // reads them to pick the row's look.
    _pointsEarned = points;
    _tier = _freeReward ? _freeReward->Tier() : 0;
    TransitionToState(std::make_unique<DefaultMilestoneDisplayState>());
}

void SeasonPassMilestoneDisplay::TransitionToState(std::unique_ptr<MilestoneDisplayState> state) {
    // A state may move the row on from inside its own entry or handler: the
    // state it leaves lives until this call is over.
    std::unique_ptr<MilestoneDisplayState> leaving = std::move(_currentState);
    if (leaving)
        leaving->ExitState(*this);
    // Stored before its entry runs: DefaultMilestoneDisplayState moves on from within EnterState,
    // and that nested call must find it here as the state to leave. Stored afterwards, it would
    // overwrite the state it had just chosen.
    _currentState = std::move(state);
    MilestoneDisplayState* entering = _currentState.get();
    if (entering != nullptr)
        entering->EnterState(*this);
}

bool SeasonPassMilestoneDisplay::IsEarned() const {
    // The free reward's requirement decides for both tracks. A requirement of 0 is earned with 0
    // points, and a row without a free reward is never earned.
    return _freeReward && _pointsEarned >= _freeReward->RequiredPoints();
}

int32_t SeasonPassMilestoneDisplay::PointsRequired() const {
    return _freeReward ? _freeReward->RequiredPoints() : 0;
}

void SeasonPassMilestoneDisplay::SetPoints(int32_t points, bool isActiveMilestone) {
    // Both values are stored before the event, because the handlers read them back from the row.
    _isActiveTier = isActiveMilestone;
    _pointsEarned = points;
    _onPointsAdded.Invoke();
}

std::shared_ptr<const Engine::Sprite> SeasonPassMilestoneDisplay::SeasonIcon() const {
    const SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    const ArtConfigurationData* art = sources.art ? sources.art() : nullptr;
    return art != nullptr ? art->seasonPassPointsIcon() : nullptr;
}

void SeasonPassMilestoneDisplay::PlayCollectFlash() {
    if (MilestoneCounterDisplay* counter = CounterDisplay())
        counter->FlashIcon();
}

void SeasonPassMilestoneDisplay::OnDestroy() {
    // Exiting the state here drops its subscription while the row its handler points to still
    // exists.
    if (std::unique_ptr<MilestoneDisplayState> leaving = std::move(_currentState))
        leaving->ExitState(*this);
}

void SeasonPassMilestoneDisplay::RegisterType() {
    using F = Engine::Fields;
    using D = SeasonPassMilestoneDisplay;
    F::Register<D, Engine::SerializableComponent>(
        "SeasonPassMilestoneDisplay", {F::Field("_freeRewardDisplay", &D::_freeRewardDisplay),
                                       F::Field("_premiumRewardDisplay", &D::_premiumRewardDisplay),
                                       F::Field("_counterDisplay", &D::_counterDisplay)});
}

// --- SeasonPassProgressBar ---

MilestoneRewardPtr SeasonPassProgressBar::PaidAt(size_t index) const {
    // Rows are counted by the free track, so a shorter paid track gives null for the rest.
    return index < _premiumRewards.size() ? _premiumRewards[index] : nullptr;
}

void SeasonPassProgressBar::Setup(std::vector<MilestoneRewardPtr> freeRewards,
                                  std::vector<MilestoneRewardPtr> paidRewards) {
    // A milestone the document left empty is no milestone.
    freeRewards.erase(std::remove(freeRewards.begin(), freeRewards.end(), nullptr), freeRewards.end());
    _freeRewards = std::move(freeRewards);
    _premiumRewards = std::move(paidRewards);
    // Shares start at 0, so DistributePoints takes each filled milestone with a requirement above
    // 0 as newly reached; SendNewMilestoneEvents then drops those at or below the recorded index.
    _milestonePoints.assign(_freeRewards.size(), MilestonePoints());
    // The first tier counts as reached from the start, whatever the points.
    SendNewMilestoneEvents(0);
    // A negative requirement is taken as 0; subtracting it in DistributePoints would add to the
    // points still to be spread.
    for (size_t i = 0; i < _freeRewards.size(); ++i)
        _milestonePoints[i] = MilestonePoints(0, std::max(0, _freeRewards[i]->RequiredPoints()));
    DistributePoints();
    if (Engine::Slider* slider = _progressSlider.Get()) {
        // The maximum goes first, so that the value is set within the new range.
        slider->maxValue = CalculateMaxSliderValue();
        slider->SetValue(CalculateCurrentSliderValue());
    }
    // The rows come before the next two calls: the bar's length depends on how many were made, and
    // the points are handed to them.
    SetupMilestoneDisplays();
    LayBarAlongRows();
    UpdateDisplayedPoints();
    _premiumStatusChange.Reset();
    // Only a player without premium has a change to wait for. The subscription ends itself at the
    // first change to premium, and the rows are then set up again.
    if (!SeasonPassUtility::HasPremiumPass()) {
        const Engine::Ref<SeasonPassProgressBar> self(this);
        _premiumStatusChange = SeasonPassEvents::OnPremiumStatusChange().Subscribe([self](bool hasPremium) {
            SeasonPassProgressBar* bar = self.Get();
            if (bar == nullptr || !hasPremium)
                return;
            bar->_premiumStatusChange.Reset();
            bar->ReSetupMilestonDisplay();
        });
    }
}

void SeasonPassProgressBar::SetupMilestoneDisplays() {
    // Setup can run again, so the rows of an earlier run are destroyed before new ones are made.
    for (SeasonPassMilestoneDisplay* old : _milestoneDisplays)
        if (old != nullptr)
            Engine::Node::Destroy(old->node());
    _milestoneDisplays.clear();
    Engine::Node* parent = _challengeGoalDisplayParent.Get();
    const std::shared_ptr<Engine::Blueprint> blueprint =
        _displayBlueprint.IsAssetPathAssigned() ? _displayBlueprint.asset() : nullptr;
    if (parent == nullptr || !blueprint) {
        // With no milestones there is nothing to build, so a missing parent or blueprint is not
        // reported.
        if (!_freeRewards.empty())
            Debug::LogError("#SeasonPass# The milestone rows have no parent or no blueprint");
        return;
    }
    for (size_t i = 0; i < _freeRewards.size(); ++i) {
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*blueprint, parent, &error);
        auto* row = made != nullptr ? made->GetComponent<SeasonPassMilestoneDisplay>() : nullptr;
        if (row == nullptr) {
            Debug::LogError("#SeasonPass# The milestone blueprint made no row " + error);
            if (made != nullptr)
                Engine::Node::Destroy(made);
            // Rows made so far are kept, so there can be fewer rows than milestones; the loops
            // that walk both stop at the shorter list.
            return;
        }
        _milestoneDisplays.push_back(row);
        row->Setup(_freeRewards[i], PaidAt(i), _milestonePoints[i].CurrentPoints);
    }
}

void SeasonPassProgressBar::LayBarAlongRows() {
    Engine::Slider* slider = _progressSlider.Get();
    auto* rect = slider != nullptr ? slider->node()->GetComponent<Engine::RectTransform>() : nullptr;
    // The negated comparison also turns away NaN, and the second check infinity. Without a usable
    // spacing the slider keeps the layout it has.
    if (rect == nullptr || !(_rowSpacing > 0) || !std::isfinite(_rowSpacing))
        return;
    // The bar spans the gaps between rows: 5 rows at a spacing of 120 give 4 gaps and a length of
    // 480. A single row has no gap, so the slider is hidden.
    const size_t segments = _milestoneDisplays.empty() ? 0 : _milestoneDisplays.size() - 1;
    rect->SetSizeDelta({float(segments) * _rowSpacing, rect->sizeDelta().y});
    // The slider fills along its length: turned, it fills from the first row down.
    if (Engine::Transform* turned = rect->transform())
        turned->localRotation = Engine::Quaternion::Euler(0, 0, -90);
    slider->node()->SetActive(segments > 0);
}

void SeasonPassProgressBar::DistributePoints() {
    // Spends the total on the milestones in order: 150 points over requirements of 0, 100 and 100
    // leave shares of 0, 100 and 50.
    int64_t remaining = GetSeasonPassPoints();
    for (size_t i = 0; i < _milestonePoints.size(); ++i) {
        MilestonePoints& entry = _milestonePoints[i];
        if (remaining < 1) {
            entry.CurrentPoints = 0;
        } else if (remaining > entry.RequiredPoints) {
            // Compared before the share is overwritten, so a milestone that was already full
            // reports nothing.
            if (entry.CurrentPoints < entry.RequiredPoints)
                SendNewMilestoneEvents(int32_t(i));
            entry.CurrentPoints = entry.RequiredPoints;
            remaining -= entry.RequiredPoints;
        } else if (remaining == entry.RequiredPoints) {
            if (entry.CurrentPoints < entry.RequiredPoints)
                SendNewMilestoneEvents(int32_t(i));
            entry.CurrentPoints = int32_t(remaining);
            remaining = 0;
        } else {
            entry.CurrentPoints = int32_t(remaining);
            remaining = 0;
        }
    }
}

void SeasonPassProgressBar::SendNewMilestoneEvents(int32_t index) {
    // A tier at or below the recorded index is not reported again, even when Setup spreads the
    // points anew. A gain that fills tiers 2 and 3 together reports both, the lower first.
    if (SeasonPassScreenUtility::GetCurrentMilestoneIndex() >= index)
        return;
    // Recorded before the event goes out, so that a tierReached handler already reads the new
    // index.
    SeasonPassScreenUtility::SetCurrentMilestoneIndex(index);
    if (_seasonPassId.empty())
        _seasonPassId = SeasonPassUtility::GetSeasonPassId();
    SeasonPassScreenUtility::SentSeasonPassMilestoneTelvarEvent(_seasonPassId, index);
    Hub().tierReached.Invoke(index);
}

float SeasonPassProgressBar::CalculateMaxSliderValue() const {
    // At least 1, because the count is unsigned and 0 - 1 would wrap to a huge number. Three
    // milestones give two segments, and one or none gives a maximum of 0.
    const size_t n = std::max<size_t>(1, _milestonePoints.size());
    return float(n - 1) * float(TOTAL_POINTS_PER_MILESTONE);
}

float SeasonPassProgressBar::CalculateCurrentSliderValue() const {
    float value = 0;
    // The first milestone sits at the start of the bar with no segment before it, so the sum
    // begins at index 1.
    for (size_t j = 1; j < _milestonePoints.size(); ++j) {
        const MilestonePoints& entry = _milestonePoints[j];
        // The test for 0 also keeps the share below from dividing by 0.
        if (entry.RequiredPoints == 0 || entry.CurrentPoints == entry.RequiredPoints) {
            value += float(TOTAL_POINTS_PER_MILESTONE);
        } else if (entry.CurrentPoints == 0) {
            continue;
        } else {
            // A part-filled segment adds 35 plus the rounded percentage: 50 of 200 points is 25,
            // which adds 60; 1 of 3 is 33.3, rounded to 33, which adds 68.
            const float share = float(entry.CurrentPoints) / float(entry.RequiredPoints) * 100.0f;
            value += 35.0f + std::nearbyint(share);
        }
    }
    return value;
}

void SeasonPassProgressBar::UpdateDisplayedPoints() {
    for (size_t i = 0; i < _milestonePoints.size() && i < _milestoneDisplays.size(); ++i) {
        const MilestonePoints& entry = _milestonePoints[i];
        bool active;
        // A part-filled row is the active one. A row without points is active when the one before
        // it is full: 100 points over requirements of 0, 100 and 100 give shares of 0, 100 and 0,
        // and the third row is active.
        if (entry.CurrentPoints != 0)
            active = entry.CurrentPoints < entry.RequiredPoints;
        else
            active = i > 0 && _milestonePoints[i - 1].CurrentPoints == _milestonePoints[i - 1].RequiredPoints;
        if (SeasonPassMilestoneDisplay* row = _milestoneDisplays[i])
            row->SetPoints(entry.CurrentPoints, active);
        // Later rows must hear nothing: a future row takes even a report of 0 points as its turn
        // and would give up its future look.
        if (active)
            break;
    }
}

void SeasonPassProgressBar::HandlePointsChanged() {
    // The shares come first, since the rows and the slider are both worked out from them. The rows
    // change at once, while the slider follows over 0.5 seconds.
    DistributePoints();
    UpdateDisplayedPoints();
    Engine::Slider* slider = _progressSlider.Get();
    if (slider == nullptr)
        return;
    // Stops an earlier tween so that only one drives the slider. The new one starts from the value
    // the slider holds now, so a second gain within the half second causes no jump.
    _sliderTween.Kill();
    const Engine::Ref<Engine::Slider> held(slider);
    _sliderTween = Engine::Tweens::To([held] { return held.Get() != nullptr ? held.Get()->value() : 0.0f; },
                                      [held](float value) {
                                          if (Engine::Slider* target = held.Get())
                                              target->SetValue(value);
                                      },
                                      CalculateCurrentSliderValue(), 0.5f)
                       .SetTarget(slider);
}

void SeasonPassProgressBar::ReSetupMilestonDisplay() {
    // Keeps the existing rows and runs their Setup again, which hands both cards their rewards
    // anew; each row then finds its look through DefaultMilestoneDisplayState.
    for (size_t i = 0; i < _milestoneDisplays.size() && i < _freeRewards.size(); ++i)
        if (SeasonPassMilestoneDisplay* row = _milestoneDisplays[i])
            row->Setup(_freeRewards[i], PaidAt(i), _milestonePoints[i].CurrentPoints);
}

SeasonPassMilestoneDisplay* SeasonPassProgressBar::GetActiveMilestone() const {
    if (_milestoneDisplays.empty())
        return nullptr;
    // An index below 0 gives the first row, and one past the end, possible when fewer rows were
    // made than milestones, gives the last.
    const int32_t index = SeasonPassScreenUtility::GetCurrentMilestoneIndex();
    if (index < 0)
        return _milestoneDisplays.front();
    return _milestoneDisplays[std::min<size_t>(size_t(index), _milestoneDisplays.size() - 1)];
}

SeasonPassMilestoneDisplay* SeasonPassProgressBar::GetMilestoneDisplay(int32_t index,
                                                                       bool isLastReward) const {
    if (_milestoneDisplays.empty())
        return nullptr;
    // The last row is wanted whatever the index says, so this comes before the range check.
    if (isLastReward)
        return _milestoneDisplays.back();
    // Unlike GetActiveMilestone, an index out of range gives null and not the nearest row.
    if (index < 0 || size_t(index) >= _milestoneDisplays.size())
        return nullptr;
    return _milestoneDisplays[size_t(index)];
}

ChallengeGoalRewardDisplay* SeasonPassProgressBar::GetGoalRewardDisplay(int32_t index,
                                                                        RewardSettingType track,
                                                                        bool isLastReward) const {
    SeasonPassMilestoneDisplay* row = GetMilestoneDisplay(index, isLastReward);
    if (row == nullptr)
        return nullptr;
    // A track other than free or paid has no card in the row.
    switch (track) {
        case RewardSettingType::Free:
            return row->FreeRewardDisplay();
        case RewardSettingType::Paid:
            return row->PremiumRewardDisplay();
        default:
            return nullptr;
    }
}

void SeasonPassProgressBar::OnDestroy() {
    // Ends the wait for premium and the slider's movement together with the bar, both of which
    // could otherwise still be running.
    _premiumStatusChange.Reset();
    _sliderTween.Kill();
}

void SeasonPassProgressBar::RegisterType() {
    using F = Engine::Fields;
    using B = SeasonPassProgressBar;
    F::Register<B, Engine::SerializableComponent>(
        "SeasonPassProgressBar", {F::Field("_progressSlider", &B::_progressSlider),
                                  F::Field("_displayBlueprint", &B::_displayBlueprint),
                                  F::Field("_challengeGoalDisplayParent", &B::_challengeGoalDisplayParent),
                                  F::Field("_rowSpacing", &B::_rowSpacing, 0.0f)});
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
