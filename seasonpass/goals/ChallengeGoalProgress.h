#pragma once
// ChallengeGoalProgress: a goal's progress and state as the permanent
// season-pass status record keeps them. Made for one goal id, it reads both
// from the record at once (a goal never stored gets its entry there); Save
// writes both back. Without player data the mirror starts at 0, InProgress,
// and Save logs (once) that nothing could be kept.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

class ChallengeGoalProgress final : public IChallengeGoalProgress {
public:
    explicit ChallengeGoalProgress(std::string id);

    const std::string& Id() const override { return _id; }
    void SetId(std::string id) override { _id = std::move(id); }
    double Progress() const override { return _progress; }
    // A value that is not finite, or below 0, is refused with a logged error.
    void SetProgress(double progress) override;
    ChallengeGoalState State() const override { return _state; }
    void SetState(ChallengeGoalState state) override { _state = state; }
    void Save() override;

private:
    SeasonPassSources::StatusRepoPtr _record;
    std::string _id;
    double _progress = 0;
    ChallengeGoalState _state = ChallengeGoalState::InProgress;
    // Whether the log was told once that there is no record to save in.
    bool _toldNoRecord = false;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals
