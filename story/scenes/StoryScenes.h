#pragma once
// The story scenes the game plays over the map: each request gets its own
// runner (a PlotPointDialog on a node of its own), so scenes asked for while
// another plays overlap instead of stopping it; the runner's node goes once
// its sequence has ended. The service answers the map's questions through
// PlotPointScenes while it is installed.
//
// A request with nothing to play (no sequence in the data) calls its
// onComplete at once. Stop() ends every running scene without its
// onComplete (the game reset: whoever waited is torn down too).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "story/ports/PlotPointScenes.h"

class PlotPointDialog;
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
    };

    explicit StoryScenes(Settings settings);
    StoryScenes(const StoryScenes&) = delete;
    StoryScenes& operator=(const StoryScenes&) = delete;

    // Plays `sequence` on a runner of its own; onComplete after its last step.
    // A null sequence completes at once. The runner made, or null when none was.
    PlotPointDialog* Play(std::shared_ptr<PlotPointSequenceData> sequence, std::function<void()> onComplete);
    // Ends every scene still playing; no onComplete runs.
    void Stop();
    // Runners whose scene still plays.
    int32_t playingCount() const;

    // PlotPointScenes
    int32_t activeSceneCount() const override;
    void PlaySequence(const std::shared_ptr<PlotPointSequenceData>& sequence,
                      std::function<void()> onComplete) override {
        Play(sequence, std::move(onComplete));
    }
    void ShowBusinessUnlockIntroSequence(const std::shared_ptr<BusinessData>& business,
                                         std::function<void()> onComplete) override;
    void ShowCharacterLevelSequence(const AbstractCharacterData& character,
                                    std::function<void()> onComplete) override;

private:
    Settings _settings;
    std::vector<Engine::Ref<PlotPointDialog>> _runners;
};
