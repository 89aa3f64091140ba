#pragma once
// The story scenes the game plays over the map: each request opens a
// plot-point dialog of its own (through the openDialog setting: the screen
// manager's "PlotPointDialog"), so scenes asked for while another plays
// overlap instead of stopping it; the dialog closes once its sequence has
// ended, then the caller hears of it. When no dialog can be opened (no
// setting, the content ships none, it cannot be made) the scene plays on a
// bare runner under the container instead, so no scene is lost and no
// caller waits for ever. The service answers the map's questions through
// PlotPointScenes while it is installed.
//
// A request with nothing to play (no sequence in the data) calls its
// onComplete at once. Stop() ends every running scene without its
// onComplete (the game reset: whoever waited is torn down too).
//
// A story then its reward (ShowWithPlotPointAndReward): the breakpoint's
// story plays on a dialog of its own (openRewardDialog: over the screens'
// overlay, full screen), then the reward's text shows in the dialog's result
// display; the tap gives the reward, closes the dialog and calls back. The
// reward is the breakpoint's: a dialog closed before that tap still gives it
// (once) and calls back (once); only Stop ends the flow without either. A
// flow without its story gives the reward at once; one without a reward
// plays the story alone; both are logged.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "story/PlotPointDialog.h"
#include "story/ports/PlotPointScenes.h"

class TutorialTargets;
class PlotPointSequenceData;

namespace Engine {
class Node;
}  // namespace Engine

class StoryScenes final : public PlotPointScenes {
public:
    struct Settings {
        // The seconds taps are refused after a scene's first stage set-up.
        std::function<double()> sceneSetupInputDelay;
        // Where the runners' nodes go; the scene's root when it answers null.
        std::function<Engine::Node*()> container;
        // The live controls the tutorial steps point at; may be null.
        TutorialTargets* targets = nullptr;
        // Opens a plot-point dialog and hands it to onReady (null: none was
        // made); false when none can be opened now, and then onReady is
        // never called.
        std::function<bool(std::function<void(PlotPointDialog*)> onReady)> openDialog;
        // Whether the characters' unlock stories play; none: they do.
        std::function<bool()> unlockStoriesEnabled;
        // As openDialog, for a story followed by its reward (over the
        // screens' overlay, full screen); none: openDialog.
        std::function<bool(std::function<void(PlotPointDialog*)> onReady)> openRewardDialog;
    };

    explicit StoryScenes(Settings settings);
    StoryScenes(const StoryScenes&) = delete;
    StoryScenes& operator=(const StoryScenes&) = delete;

    // Plays `sequence` on a dialog of its own; onComplete after its last step,
    // once the dialog has closed. A null sequence completes at once. The
    // runner, or null when none was made (yet).
    PlotPointDialog* Play(std::shared_ptr<PlotPointSequenceData> sequence, std::function<void()> onComplete);
    // As Play, from a later step, telling where the scene could start again
    // (PlotPointDialog::RunOptions).
    PlotPointDialog* Play(std::shared_ptr<PlotPointSequenceData> sequence, std::function<void()> onComplete,
                          PlotPointDialog::RunOptions options);
    // Ends every scene still playing; no onComplete runs.
    void Stop();
    // Runners whose scene still plays.
    int32_t playingCount() const;

    // PlotPointScenes
    int32_t activeSceneCount() const override;
    int32_t activeStorySceneCount() const override;
    void PlaySequence(const std::shared_ptr<PlotPointSequenceData>& sequence,
                      std::function<void()> onComplete) override {
        Play(sequence, std::move(onComplete));
    }
    void ShowBusinessUnlockIntroSequence(const std::shared_ptr<BusinessData>& business,
                                         std::function<void()> onComplete) override;
    void ShowCharacterLevelSequence(const AbstractCharacterData& character,
                                    std::function<void()> onComplete) override;
    void ShowAbstractCharacterUnlockIntroSequence(const AbstractCharacterData& character,
                                                  std::function<void()> onComplete) override;
    void ShowWithPlotPointAndReward(const std::shared_ptr<PlotPointInfo>& info,
                                    std::function<void()> onComplete) override;

private:
    using Opener = std::function<bool(std::function<void(PlotPointDialog*)> onReady)>;
    struct RewardFlow;
    // Opens a dialog through `opener` and hands it to `start` once: a bare
    // runner when none can be opened or none came; nothing (the dialog closed
    // unplayed) when Stop came first. The runner, or null while it is coming.
    PlotPointDialog* Open(const Opener& opener, std::function<PlotPointDialog*(PlotPointDialog*)> start);
    PlotPointDialog* MakeBare();
    PlotPointDialog* StartReward(PlotPointDialog* runner, std::shared_ptr<PlotPointSequenceData> sequence,
                                 std::shared_ptr<RewardFlow> flow);
    PlotPointDialog* Start(PlotPointDialog* runner, std::shared_ptr<PlotPointSequenceData> sequence,
                           std::function<void()> onComplete, PlotPointDialog::RunOptions options);

    Settings _settings;
    // Moves on at each Stop: a dialog that opens for an older request plays nothing.
    std::shared_ptr<uint64_t> _generation = std::make_shared<uint64_t>(0);
    std::vector<Engine::Ref<PlotPointDialog>> _runners;
};
