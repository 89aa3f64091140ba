/*
 * Reads a goal's progress and state from the record once, at construction, and writes the two back
 * together on Save. Between those points only the copy in memory changes, so a change without a
 * Save is lost with the object.
 */
#include "seasonpass/goals/ChallengeGoalProgress.h"

#include <cmath>
#include <utility>

#include "core/Debug.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

ChallengeGoalProgress::ChallengeGoalProgress(std::string id)
    : _record(SeasonPassSources::Get().StatusRepo()), _id(std::move(id)) {
    if (!_record)
        return;
    const double saved = _record->GetGoalProgress(_id);
    // A NaN kept here would make the next added report jump to the largest double, as
    // UpdateCurrentQuantity replaces a sum that is not finite.
    if (std::isfinite(saved) && saved >= 0) {
        _progress = saved;
    } else {
        Core::Debug::LogErrorFormat(
            "#Challenge# The saved progress {0} of the goal \"{1}\" is no valid amount; it restarts at 0.",
            saved, _id);
    }
    _state = _record->GetGoalState(_id);
}

void ChallengeGoalProgress::SetProgress(double progress) {
    if (!std::isfinite(progress) || progress < 0) {
        Core::Debug::LogErrorFormat("#Challenge# Refused the progress {0} for the goal \"{1}\".", progress,
                                    _id);
        return;
    }
    _progress = progress;
}

void ChallengeGoalProgress::Save() {
    if (!_record) {
        // exchange returns the old flag: false the first time, which logs, and true afterwards.
        if (std::exchange(_toldNoRecord, true))
            return;
        Core::Debug::LogErrorFormat(
            "#Challenge# No season-pass record to keep the progress of the goal \"{0}\" in.", _id);
        return;
    }
    _record->SetGoalProgress(_id, _progress);
    _record->SetGoalState(_id, _state);
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals
