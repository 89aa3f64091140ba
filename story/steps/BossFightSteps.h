#pragma once
// The steps a boss fight's own scene uses: pause and resume the fight's
// countdown and its timer, wait for the fight to start or end, hand the taps
// back to the fight; and OpenScreen, which switches the game to a screen.
//
// Without an open boss-fight dialog a step ends at once (the waits with an
// error line); a wait whose dialog closes or goes while it waits ends on the
// next frame.
//
// Threading: main thread.

#include "data/records/ScreenID.h"
#include "story/records/PlotPointActions.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

class OpenScreen : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
    ScreenID _screen = ScreenID::None;
};

class BossFightPauseCountdown : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class BossFightResumeCountdown : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class BossFightPauseFight : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// Resumes the fight timer, then (dialog or not) lets the taps through the
// scene to the fight beneath.
class BossFightResumeFight : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class BossFightWaitForFightStart : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

class BossFightWaitForFightEnd : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override;
};

// Registers the steps with the field registry. Idempotent.
void RegisterBossFightStepTypes();

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
