#pragma once
// The story and tutorial steps that know the season pass: they dim around,
// point the finger at and wait for the player's use of the map's season-pass
// button, the screen's premium pass button and a milestone reward's claim
// button; they open the introduction and the premium purchase dialogs, and
// scroll the screen's milestone list. A step whose target is not there skips
// what needs it. Steps are shared design data: what a run notes is reset at
// the start of each run.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "seasonpass/records/ChallengeSettings.h"
#include "story/records/PlotPointActions.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::PlotPointActions {

// A step that places the tutorial finger: its state (0 stationary, 1 tap,
// 2 fast tap, 3 swipe), its local position under the target and its mirror.
class SeasonPassFingerAction : public PlotPointAction {
public:
    int32_t _fingerState = 0;
    float _x = 0;
    float _y = 0;
    bool _flip = false;

protected:
    void PlaceFinger(Engine::Node* target) const;
};

class DimSeasonPassButton : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class DimSeasonPassActivateButton : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class HighlightSeasonPassButton : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class HighlightSeasonPassActivateButton : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class ShowFingerOnSeasonPassButton : public SeasonPassFingerAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class ShowFingerOnSeasonPassActivateButton : public SeasonPassFingerAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class ShowFTUEDialog : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    // Run-time state: the introduction dialog has closed.
    bool _didDialogClosed = false;
};

class ShowPurchaseScreenDialog : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    bool _isPurchaseReminder = false;
};

// Registers the steps with the field registry. Idempotent.
void RegisterSeasonPassTutorialActions();

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::PlotPointActions

namespace Moorfield::SeasonPass::Scripts::Challenges::Features::PlotPointActions {

namespace ScrollTo {
class ScrollToChallengeGoalReward : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    int32_t _index = 0;
    float _scrollSpeed = 2;
    bool _lastReward = false;
    bool _toFeaturedReward = false;
    // Kept with the step's data; the scroll does not read it.
    // The track, stored as RewardSettingType's value (0 Free, 1 Paid).
    int32_t _rewardSettingType = 0;
};
}  // namespace ScrollTo

namespace Highlight {
// Waits for the player to claim the milestone reward, then for its reward's
// presentation (a new character, costume, business or shard dialog) to end.
class HighlightChallengeGoalRewardDisplay : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    int32_t _index = 0;
    // The track, stored as RewardSettingType's value (0 Free, 1 Paid).
    int32_t _rewardSettingType = 0;
    // Run-time state.
    MilestoneRewardPtr _rewardData;
    bool _hasClaimedReward = false;
};
}  // namespace Highlight

namespace FloatingFinger {
class ShowFingerOnChallengeGoalRewardDisplay
    : public Challenges::SeasonPass::Features::PlotPointActions::SeasonPassFingerAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    int32_t _index = 0;
    // The track, stored as RewardSettingType's value (0 Free, 1 Paid).
    int32_t _rewardSettingType = 0;
};
}  // namespace FloatingFinger

namespace Dim {
class DimChallengeGoalRewardDisplay : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    int32_t _index = 0;
    // The track, stored as RewardSettingType's value (0 Free, 1 Paid).
    int32_t _rewardSettingType = 0;
};
}  // namespace Dim

// The name of the dialog that presents a reward of that type; empty for a
// type that has none (currencies, points).
const char* NewRewardDialogName(::RewardType type);

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::Features::PlotPointActions
