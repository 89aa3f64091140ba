/*
 * Registers the story's record, step, reward, info and sharing types, one group after another, the
 * first time SetUpStory is called.
 */
#include "story/StorySetUp.h"

#include "engine/Wiring.h"
#include "story/records/PlotPointData.h"
#include "story/rewards/PlotPointInfo.h"
#include "story/rewards/PlotPointRewards.h"
#include "story/sharing/SharingTypes.h"
#include "story/steps/SceneSteps.h"
#include "story/steps/StepFamilies.h"
#include "story/steps/TutorialSteps.h"

void SetUpStory() {
    // The initializer runs on the first call only; later calls find the static set and register
    // nothing, and a concurrent caller waits until it has finished.
    static const bool once = [] {
        Engine::Wiring::Installer installing("story");
        RegisterPlotPointRecordTypes();
        Moorfield::Hollowmere::Features::PlotPoints::Actions::RegisterSceneStepTypes();
        RegisterPlotPointRewardTypes();
        RegisterPlotPointInfoTypes();
        Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::RegisterTutorialStepTypes();
        Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::RegisterStepFamilies();
        RegisterSharingTypes();
        return true;
    }();
    (void)once;
}
