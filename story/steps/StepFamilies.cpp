/*
 * Gathers six step-family registrations behind one call, so a caller needs to know a single name.
 * A new family joins by adding its own registration function to this list.
 */
#include "story/steps/StepFamilies.h"

#include "story/steps/BossFightSteps.h"
#include "story/steps/ControlSteps.h"
#include "story/steps/GameStateSteps.h"
#include "story/steps/PopupSteps.h"
#include "story/steps/UnbuiltSteps.h"
#include "story/steps/WaitSteps.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay {

void RegisterStepFamilies() {
    RegisterWaitStepTypes();
    RegisterBossFightStepTypes();
    RegisterGameStateStepTypes();
    RegisterPopupStepTypes();
    RegisterControlStepTypes();
    RegisterUnbuiltStepTypes();
}

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay
