/*
 * Keeps one season picked from the collaborators' list and moves the player's record to the next
 * one when an ascension is pending. UpdateSeason drives it: UpdateActiveSeasonData picks, runs
 * ProcessAscension or RunLastSeasonRepair as needed, and the change is then announced.
 * ProcessAscension calls UpdateSeason again, and _ascending keeps that nested pass to picking
 * alone. Callbacks can destroy the service, so methods copy the _alive pointer first and test it
 * before touching members again. The goal lookups go through currentSeasonData, so a plain query
 * can trigger an update.
 */
#include "goals/season/GameSeasonService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Debug.h"
#include "goals/records/GoalTargetData.h"
#include "goals/records/SeasonData.h"
#include "player/records/UserProgressData.h"

GameSeasonService::GameSeasonService(Collaborators collaborators) : _c(std::move(collaborators)) {
    if (_c.install) {
        SeasonService::SetInstance(this);
        SeasonEconomy::SetInstance(&_economyView);
        _installed = true;
    }
}

GameSeasonService::~GameSeasonService() {
    *_alive = false;
    if (_installed) {
        SeasonService::SetInstance(nullptr);
        SeasonEconomy::SetInstance(nullptr);
    }
}

std::shared_ptr<UserProgressData> GameSeasonService::Progress() const {
    return _c.progress ? _c.progress() : nullptr;
}

std::shared_ptr<SeasonData> GameSeasonService::currentSeasonData() {
    // The season is looked at again when none is chosen, and when the record
    // moved on without telling (a reloaded player, another index).
    if (!_ascending) {
        // While _ascending is set this check is skipped, so a callback that asks for the season
        // during a reset gets the one already picked instead of starting another update.
        const std::shared_ptr<UserProgressData> record = Progress();
        if (_currentSeasonData == nullptr || record != _pickedFrom.lock() ||
            (record && record->seasonIndex() != _pickedIndex))
            UpdateSeason();
    }
    return _currentSeasonData;
}

bool GameSeasonService::CheckForValidSeason() const {
    return _c.seasons && Progress() != nullptr;
}

void GameSeasonService::UpdateSeason() {
    const std::shared_ptr<bool> alive = _alive;
    UpdateActiveSeasonData();
    if (!*alive)
        return;
    // Only a change is announced: a nested update (an
    // ascension's) has announced it for the outer one.
    const std::shared_ptr<SeasonData> current = _currentSeasonData;
    // With nothing announced yet, a null season compares equal to the empty weak pointer, so a
    // start without a season raises no event.
    if (current == _announced.lock())
        return;
    // Recorded before raising, so a listener that calls UpdateSeason again does not get the same
    // season announced twice.
    _announced = current;
    _onSeasonChange.Invoke();
}

void GameSeasonService::UpdateActiveSeasonData() {
    // Cleared first, so each early return below that finds no season leaves none current, and
    // currentSeasonData looks again on its next call.
    _currentSeasonData = nullptr;
    if (!CheckForValidSeason())
        return;
    const std::shared_ptr<UserProgressData> record = Progress();
    const std::vector<std::shared_ptr<SeasonData>> seasons = _c.seasons();
    const int32_t index = record->seasonIndex();
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || size_t(index) >= seasons.size())
        return;
    _currentSeasonData = seasons[size_t(index)];
    _pickedFrom = record;
    _pickedIndex = index;
    const UserDataContent mode = _c.contentMode ? _c.contentMode() : UserDataContent::Permanent;
    // Other content modes get a season picked but no ascension and no last-season handling; a
    // pending flag stays set on the record.
    if (mode != UserDataContent::Permanent)
        return;
    // A nested update (the ascension's own) only picks the season.
    if (_ascending)
        return;
    if (record->pendingSeasonAscension()) {
        const std::shared_ptr<bool> alive = _alive;
        ProcessAscension();
        if (!*alive)
            return;
        // One save covers the whole move. ProcessAscension itself does not save, so a direct
        // caller has to.
        if (_c.save)
            _c.save();
        // The finale presents the new season and queues its intro itself.
        if (!_endSeasonSequencePending)
            ShowCurrentSeasonIntroPlotPoint(false);
        if (!*alive)
            return;
    }
    // Read again because the ascension may have moved the record past the index picked above.
    const int32_t now = record->seasonIndex();
    _pickedIndex = now;
    // With three seasons, index 2 is the last one. A list of one season never counts as having a
    // last season.
    const bool isLast = seasons.size() > 1 && size_t(now) == seasons.size() - 1;
    // The record's flag still holds the answer of an earlier update. Flagged at index 2 of three
    // seasons, a player who now finds four has 2 != 3, so the season is started afresh; the flag
    // is then rewritten below, which keeps this from repeating.
    if (!isLast && record->isLastSeason() && size_t(now) < seasons.size()) {
        // Set before the repair, which clears it again if OnResetAfterAscension has a listener. It
        // therefore stays true only when nobody was there to hear the reset.
        _episodeXXReset = true;
        RunLastSeasonRepair();
        ShowCurrentSeasonIntroPlotPoint(false);
    }
    record->SetIsLastSeason(isLast);
}

void GameSeasonService::ProcessAscension() {
    const std::shared_ptr<UserProgressData> record = Progress();
    if (record == nullptr || _ascending)
        return;
    const std::shared_ptr<bool> alive = _alive;
    if (_c.showBlackOverlay)
        _c.showBlackOverlay();
    const int32_t next = record->seasonIndex() + 1;
    Moorfield::Core::Debug::Log("[SeasonService] Ascension to season index " + std::to_string(next));
    // Blocks re-entry while the reset runs: RequestAscension and ProcessAscension return at once,
    // and currentSeasonData keeps answering with the old season.
    _ascending = true;
    if (_c.resetOnAscension)
        _c.resetOnAscension(next);
    // The reset names the index and clears the flag; without one (a test's
    // bare player) the record is moved on here, so the ascension ends.
    if (record->seasonIndex() != next)
        record->SetSeasonIndex(next);
    // Must be cleared before the outer update ends, or the next update would ascend once more. The
    // record is held locally, so it can be written before the _alive test.
    record->SetPendingSeasonAscension(false);
    if (!*alive)
        return;
    _ascending = false;
    // The nested update: the new season becomes current (and is announced).
    _ascending = true;
    UpdateSeason();
    if (!*alive)
        return;
    _ascending = false;
    // An ascension past the end of the list leaves no current season; the follow-up and the cash
    // are then skipped, but the reset event is still raised.
    if (_currentSeasonData != nullptr && _c.followSeason)
        _c.followSeason();
    if (!*alive)
        return;
    if (_currentSeasonData != nullptr && _c.setCash) {
        const double cash = _currentSeasonData->startingCash();
        // A starting cash of exactly zero takes neither branch, so the balance stays as the reset
        // left it. Negative, infinite and NaN amounts are logged and not applied.
        if (std::isfinite(cash) && cash > 0)
            _c.setCash(cash);
        else if (!std::isfinite(cash) || cash < 0)
            Moorfield::Core::Debug::LogError("[SeasonService] " + _currentSeasonData->name +
                                             ": the starting cash is not a finite, non-negative amount");
    }
    OnResetAfterAscension.Invoke();
}

// Resets the player for the index they already have. Unlike an ascension it runs no nested update
// and sets no starting cash, so the current season stays as picked.
void GameSeasonService::RunLastSeasonRepair() {
    const std::shared_ptr<UserProgressData> record = Progress();
    if (record == nullptr)
        return;
    const std::shared_ptr<bool> alive = _alive;
    _ascending = true;
    if (_c.resetOnAscension)
        _c.resetOnAscension(record->seasonIndex());
    if (!*alive)
        return;
    _ascending = false;
    if (_c.followSeason)
        _c.followSeason();
    if (!*alive)
        return;
    if (!OnResetAfterAscension.empty()) {
        _episodeXXReset = false;
        OnResetAfterAscension.Invoke();
    }
}

void GameSeasonService::RequestAscension() {
    const std::shared_ptr<UserProgressData> record = Progress();
    if (record == nullptr || _ascending)
        return;
    // The flag is written and saved before the update acts on it. If the update cannot ascend yet,
    // for example in another content mode, the request waits on the record for a later one.
    record->SetPendingSeasonAscension(true);
    const std::shared_ptr<bool> alive = _alive;
    if (_c.save)
        _c.save();
    if (*alive)
        UpdateSeason();
}

void GameSeasonService::ShowCurrentSeasonIntroPlotPoint(bool isFullScreen) {
    if (_currentSeasonData != nullptr && _c.playIntro)
        _c.playIntro(*_currentSeasonData, isFullScreen);
}

GoalType GameSeasonService::GetTypeForGoal(const GoalTargetData& goal) {
    // A goal listed in more than one chain is reported under the first match in this order;
    // without a season or a match the result is None.
    for (const GoalType type : {GoalType::Easy, GoalType::Medium, GoalType::Hard})
        if (GetGoalIndexForChain(goal, type) >= 0)
            return type;
    return GoalType::None;
}

int32_t GameSeasonService::GetGoalIndexForChain(const GoalTargetData& goal, GoalType type) {
    const std::shared_ptr<SeasonData> season = currentSeasonData();
    if (season == nullptr)
        return -1;
    const auto chain = season->GoalChain(type);
    // Goals are matched by address, so an equal copy of a goal is not found and gives -1.
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i].get() == &goal)
            return int32_t(i);
    return -1;
}

int32_t GameSeasonService::GetTotalGoalsForType(GoalType type) {
    const std::shared_ptr<SeasonData> season = currentSeasonData();
    return season ? int32_t(season->GoalChain(type).size()) : 0;
}

std::shared_ptr<GoalTargetData> GameSeasonService::GetGoalTargetData(GoalType type, int32_t index) {
    const std::shared_ptr<SeasonData> season = currentSeasonData();
    if (season == nullptr || index < 0)
        return nullptr;
    const auto chain = season->GoalChain(type);
    // For a chain of five goals, index 4 is the last valid one and index 5 gives null.
    return size_t(index) < chain.size() ? chain[size_t(index)] : nullptr;
}

#if defined(MOORFIELD_DEV)
std::string GameSeasonService::ForceCompleteCurrentSeason() {
    const std::shared_ptr<UserProgressData> record = Progress();
    if (record == nullptr || currentSeasonData() == nullptr)
        return "no current season to complete";
    if (_endSeasonSequencePending || _ascending)
        return "the season is already ending";
    const int32_t from = record->seasonIndex();
    // With three seasons, index 2 gives 3 >= 3 and is refused, while index 1 may go on to 2.
    if (size_t(from) + 1 >= _c.seasons().size())
        return "the current season is the last published one; nothing to ascend to";
    // Copied now, because RequestAscension replaces the current season.
    const std::string name = _currentSeasonData->name;
    RequestAscension();
    const std::shared_ptr<SeasonData> now = _currentSeasonData;
    return "season " + name + " completed; now in " + (now ? now->name : std::string("no season")) +
           " (season index " + std::to_string(record->seasonIndex()) + ")";
}
#endif
