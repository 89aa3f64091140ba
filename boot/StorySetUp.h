#pragma once
// The program's story: the scenes service the map asks for its unlock and
// level scenes, the runner's save block over the game controller's
// blockSaving, the lines' view analytics, and the tutorial dim.
//
// Threading: main thread.

class GameScreenManager;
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

}  // namespace BootStory
