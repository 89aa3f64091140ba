#pragma once
// The program's story: the scenes service the map asks for its unlock and
// level scenes, the runner's save block over the game controller's
// blockSaving, the lines' view analytics, and the tutorial dim.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "data/records/ConfigurationReferences.h"
#include "story/PlotPointDialog.h"

class GameScreenManager;
class SeasonData;
class StoryScenes;

namespace BootStory {

// Installs the story's services and hooks over these screens (the HUD, the
// map and the containers are found through them). Idempotent.
void Install(GameScreenManager& screens);
// The game's teardown (reset or quit): every scene still playing ends
// without its callback, the dim goes, and the runners' counts and save
// block are cleared.
void Reset();
// The installed scenes service; null before Install.
StoryScenes* Scenes();
// Plays the season's intro scene (on a first start of the first season, the
// first-start tutorial) as an overlay over the live game; onComplete runs
// once it has ended, and the loaded scene is released. False, and no call,
// when the season names no intro scene, it does not load (logged) or the
// story is not installed.
// `options` start it at a later step and tell where it could start again
// (PlotPointDialog::RunOptions).
bool PlaySeasonIntro(const std::shared_ptr<SeasonData>& season, std::function<void()> onComplete,
                     PlotPointDialog::RunOptions options = {});
// Plays the game's first-start intro scene in the story dialog as an
// overlay; onComplete runs once it has ended (the caller lets the loaded
// scene go). False, and no call, when it names none, it does not load
// (logged), the story is not installed or scenes are off.
bool PlayIntroScene(const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData& scene,
                    std::function<void()> onComplete);
// Off: no season's intro scene plays (the first start's tutorial among them),
// nor a goal, end-of-season or character unlock scene, for a scripted run
// that plays its own start. On by default.
void SetSeasonIntrosEnabled(bool enabled);
// Plays the season's scene for the completed-goal count over the live game
// (the permanent game only); onComplete once it has ended. False, and no
// call, when there is none, it does not load or scenes are off.
bool PlayGoalScene(const SeasonData& season, int32_t goalsCompleted, std::function<void()> onComplete);
// Plays the season's end-of-season scene; as PlayGoalScene.
bool PlayEndSeasonScene(const SeasonData& season, std::function<void()> onComplete);
// Plays the finale boss's scene over its fight (no overlay, not full
// screen); as PlayGoalScene.
bool PlayBossFightScene(
    const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData& scene,
    std::function<void()> onComplete);

// Plays the rewarded leaderboard's introduction (no overlay, not full
// screen); as PlayGoalScene.
bool PlayLeaderboardIntroduction(const std::shared_ptr<PlotPointSequenceData>& scene,
                                 std::function<void()> onComplete);

}  // namespace BootStory
