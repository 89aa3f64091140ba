/*
 * Runs the end of a season as a chain of steps, each screen's callback starting the next, until
 * _step is Idle again. The handlers return unless their own step is current, so late or repeated
 * calls are dropped; IntroEnded, which can come after Finish, goes by _introPending instead.
 * Waiting callbacks test a weak_ptr to _alive before they touch the object. Only the wait for the
 * crate's reveals is polled, through Tick.
 */
#include "goals/finale/FinaleSequence.h"

#include <utility>

#include "core/Debug.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/SeasonData.h"
#include "player/records/FinaleBossState.h"
#include "player/records/UserProgressData.h"
#include "rewards/records/CrateData.h"

namespace {

using Moorfield::Core::Debug;

}  // namespace

FinaleSequence::FinaleSequence(Collaborators collaborators) : _c(std::move(collaborators)) {}

FinaleSequence::~FinaleSequence() {
    *_alive = false;
}

std::shared_ptr<FinaleBossData> FinaleSequence::Boss() const {
    const auto season = _c.seasons ? _c.seasons->currentSeasonData() : nullptr;
    return season ? season->finaleBossData() : nullptr;
}

bool FinaleSequence::CanEndSeason() const {
    if (_step != Step::Idle || _c.seasons == nullptr || _c.goals == nullptr)
        return false;
    const auto season = _c.seasons->currentSeasonData();
    if (season == nullptr)
        return false;
    const int32_t needed = season->goalsUntilComplete();
    // A goal count of 0 or less never lets the season end. With 12 needed, 11 completed gives
    // false and 12 gives true.
    return needed > 0 && _c.goals->completedGoals() >= needed;
}

bool FinaleSequence::EndSeason() {
    if (!CanEndSeason())
        return false;
    _bossFightPending = true;
    if (_c.deactivateBusinesses)
        _c.deactivateBusinesses();
    SetPending(true);
    const auto season = _c.seasons->currentSeasonData();
    if (season && _c.playEndSeasonScene) {
        // Set before the call, because the scene may run its callback at once and the callback
        // acts only in this step. A second call finds the step moved on and does nothing.
        _step = Step::EndSeasonScene;
        const std::weak_ptr<bool> alive = _alive;
        const bool playing = _c.playEndSeasonScene(*season, [this, alive] {
            if (!alive.expired() && _step == Step::EndSeasonScene)
                BossFightSequence();
        });
        if (playing)
            return true;
        _step = Step::Idle;
    }
    BossFightSequence();
    return true;
}

bool FinaleSequence::ResumeBossFight() {
    if (_step != Step::Idle || _c.seasons == nullptr || _c.seasons->currentSeasonData() == nullptr)
        return false;
    _bossFightPending = true;
    SetPending(true);
    BossFightSequence();
    return true;
}

bool FinaleSequence::ResumeIfFightWasLeft() {
    const auto progress = _c.progress ? _c.progress() : nullptr;
    // A pending ascension means the crate was already given and saved; fighting again would give a
    // second one.
    if (progress == nullptr || progress->pendingSeasonAscension())
        return false;
    const auto fight = progress->finaleBossState();
    if (fight == nullptr || !fight->IsSecondsRemaining())
        return false;
    return ResumeBossFight();
}

void FinaleSequence::BossFightSequence() {
    _step = Step::Fight;
    // Kept until Finish, so the crate comes from the boss that was fought, while Boss() follows
    // the current season.
    _boss = Boss();
    const auto progress = _c.progress ? _c.progress() : nullptr;
    if (progress)
        progress->finaleBossState()->InitializeBossFight(_boss ? _boss->duration() : 0.0f);
    // Saved before the screen opens, so a quit during the fight leaves a state for
    // ResumeIfFightWasLeft to find.
    if (_c.save)
        _c.save();
    if (_c.hideMapPanelHud)
        _c.hideMapPanelHud(true);
    if (_boss == nullptr || !_c.showFight) {
        Debug::LogError(
            "[FinaleSequence] the season has no finale boss (or no fight screen): the fight is left out");
        _bossFightPending = false;
        BossFightDone(BossFight::Result{});
        return;
    }
    const std::weak_ptr<bool> alive = _alive;
    // Shared by the copies a std::function may make of the callback. The step test alone would let
    // a stale repeat through once a later finale had reached the same step.
    auto once = std::make_shared<bool>(false);
    _c.showFight(_boss, [this, alive, once](const BossFight::Result& result) {
        if (alive.expired() || *once)
            return;
        *once = true;
        BossFightDone(result);
    });
    // If every screen finishes at once, the whole finale runs inside showFight and onFinished may
    // destroy this object, so the member is touched only if it still exists.
    if (!alive.expired())
        _bossFightPending = false;
}

void FinaleSequence::BossFightDone(const BossFight::Result& result) {
    if (_step != Step::Fight)
        return;
    _step = Step::Crate;
    const auto progress = _c.progress ? _c.progress() : nullptr;
    const auto crate = _boss ? _boss->RewardCrate(result.barIndex) : nullptr;
    // Given, marked and saved before the dialog shows: a quit from here on
    // finds the crate given and the ascension pending.
    CrateItems given;
    if (crate && _c.rewardCrate)
        given = _c.rewardCrate(*crate);
    if (progress)
        progress->SetPendingSeasonAscension(true);
    if (_c.save)
        _c.save();
    if (_c.blackOverlay)
        _c.blackOverlay(true);
    if (!_c.showCrate) {
        CrateClosed();
        return;
    }
    const std::weak_ptr<bool> alive = _alive;
    auto once = std::make_shared<bool>(false);
    // The crate may be null and the items empty; the dialog is asked to show all the same. Touch
    // no member after this call, since the callback may run at once and end in destruction.
    _c.showCrate(crate, given, [this, alive, once] {
        if (alive.expired() || *once)
            return;
        *once = true;
        CrateClosed();
    });
}

void FinaleSequence::CrateClosed() {
    if (_step != Step::Crate)
        return;
    _step = Step::WaitForAscension;
    Tick();
}

void FinaleSequence::Tick() {
    if (_step != Step::WaitForAscension)
        return;
    if (_c.canAdvanceToAscension && !_c.canAdvanceToAscension())
        return;
    Ascend();
}

void FinaleSequence::Ascend() {
    // Changed before the request, so that a Tick raised from within it cannot ascend a second
    // time.
    _step = Step::NewSeason;
    if (_c.seasons)
        _c.seasons->RequestAscension();
    if (_c.saveRemote)
        _c.saveRemote();
    // Read only after the request, since before it the service would still name the season just
    // ended.
    const auto next = _c.seasons ? _c.seasons->currentSeasonData() : nullptr;
    if (next == nullptr || !_c.showNewSeason) {
        // No further season (or no presentation): nothing opens over the
        // overlay, so take it down and give the map its HUD back.
        Finish();
        return;
    }
    const std::weak_ptr<bool> alive = _alive;
    auto once = std::make_shared<bool>(false);
    _c.showNewSeason(next, [this, alive, once, next] {
        if (alive.expired() || *once)
            return;
        *once = true;
        NewSeasonClosed(next);
    });
}

void FinaleSequence::NewSeasonClosed(const std::shared_ptr<SeasonData>& next) {
    if (_step != Step::NewSeason)
        return;
    bool queued = false;
    if (next != nullptr && next->hasIntroPlotPoint() && _c.queueIntro) {
        // The intro plays over opaque black; the map comes back after it.
        if (_c.blackOverlay)
            _c.blackOverlay(true);
        // Set before queueing, because the callback may run inside the call and IntroEnded ignores
        // it without this flag.
        _introPending = true;
        const std::weak_ptr<bool> alive = _alive;
        auto once = std::make_shared<bool>(false);
        queued = _c.queueIntro(next, [this, alive, once] {
            if (alive.expired() || *once)
                return;
            *once = true;
            IntroEnded();
        });
        if (alive.expired())
            return;
        if (!queued || *once)
            _introPending = false;
        // Decides who lifts the overlay. Queued and still waiting gives true, and Finish leaves it
        // up for IntroEnded; refused, or ended inside the call, gives false, and Finish takes it
        // down.
        queued = _introPending;
    }
    Finish(queued);
}

void FinaleSequence::IntroEnded() {
    if (!_introPending)
        return;
    _introPending = false;
    if (_c.blackOverlay)
        _c.blackOverlay(false);
    if (_c.hideMapPanelHud)
        _c.hideMapPanelHud(false);
}

void FinaleSequence::SetPending(bool pending) {
    _endSeasonSequencePending = pending;
    if (_c.seasons)
        _c.seasons->SetEndSeasonSequencePending(pending);
}

void FinaleSequence::Finish(bool introQueued) {
    if (!introQueued) {
        if (_c.blackOverlay)
            _c.blackOverlay(false);
        if (_c.hideMapPanelHud)
            _c.hideMapPanelHud(false);
    }
    _step = Step::Idle;
    _boss.reset();
    _bossFightPending = false;
    SetPending(false);
    if (onFinished) {
        // The copy keeps the function alive while it runs, as destroying the sequence destroys
        // onFinished too. The state is reset by now, so the handler finds the sequence idle.
        auto handler = onFinished;
        handler();  // last: it may destroy the sequence
    }
}
