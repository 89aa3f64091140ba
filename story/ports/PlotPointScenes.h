#pragma once
// The story scenes, as the map asks about them: how many run now, the
// unlock scene of a newly bought business and the scene of a character's
// new level.
// The story subsystem installs its instance; without one no scene runs.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include "engine/Wiring.h"

class AbstractCharacterData;
class BusinessData;
class PlotPointInfo;
class PlotPointSequenceData;

class PlotPointScenes {
public:
    virtual ~PlotPointScenes() = default;

    // The running service; null when none is installed.
    static PlotPointScenes* instance() { return Installed(); }
    static void SetInstance(PlotPointScenes* service) { Installed() = service; }

    // Plot points running now: story scenes and tutorials.
    virtual int32_t activeSceneCount() const = 0;
    // Of them, the story scenes on a stage, which hold the map's own buttons
    // back; a tutorial over the map does not (its dim does).
    virtual int32_t activeStorySceneCount() const { return activeSceneCount(); }
    // Plays a sequence in a scene of its own and calls onComplete when it has
    // ended (at once for a null sequence or without a runner).
    virtual void PlaySequence(const std::shared_ptr<PlotPointSequenceData>& sequence,
                              std::function<void()> onComplete) {
        (void)sequence;
        if (onComplete)
            onComplete();
    }
    // Plays the unlock scene of a business just bought and calls onComplete
    // when it has finished (at once when there is nothing to play).
    virtual void ShowBusinessUnlockIntroSequence(const std::shared_ptr<BusinessData>& business,
                                                 std::function<void()> onComplete) {
        (void)business;
        if (onComplete)
            onComplete();
    }

    // Plays the scene the character's data holds for the player's current
    // level of it and calls onComplete when it has finished (at once when the
    // data has none).
    virtual void ShowCharacterLevelSequence(const AbstractCharacterData& character,
                                            std::function<void()> onComplete) {
        (void)character;
        if (onComplete)
            onComplete();
    }

    // Plays the character's unlock story (the scene its data names for its
    // reveal) and calls onComplete when it has finished (at once when the
    // data names none).
    virtual void ShowAbstractCharacterUnlockIntroSequence(const AbstractCharacterData& character,
                                                          std::function<void()> onComplete) {
        (void)character;
        if (onComplete)
            onComplete();
    }

    // Plays the story of a breakpoint's plot-point info, then shows its
    // reward's text and gives the reward once the player has tapped it;
    // onComplete runs once at the end (at once when there is nothing to
    // play).
    virtual void ShowWithPlotPointAndReward(const std::shared_ptr<PlotPointInfo>& info,
                                            std::function<void()> onComplete) {
        (void)info;
        if (onComplete)
            onComplete();
    }

private:
    static PlotPointScenes*& Installed() { return Engine::Wired<PlotPointScenes*>("story"); }
};
