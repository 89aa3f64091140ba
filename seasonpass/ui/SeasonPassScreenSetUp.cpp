/*
 * Gathers the type registrations that the season-pass screen's blueprints and tutorial steps rely
 * on into one block, which runs under a single key in the program's wiring, so calling it again
 * registers nothing twice.
 */
#include "seasonpass/ui/SeasonPassScreenSetUp.h"

#include "assets/records/AssetReferences.h"
#include "engine/Wiring.h"
#include "seasonpass/ui/ChallengeGoalRewardDisplay.h"
#include "seasonpass/ui/GoalCard.h"
#include "seasonpass/ui/GradientWithPatternController.h"
#include "seasonpass/ui/SeasonPassLootablePoints.h"
#include "seasonpass/ui/SeasonPassProgressBar.h"
#include "seasonpass/ui/SeasonPassScreen.h"
#include "seasonpass/ui/SeasonPassTutorialActions.h"

void SetUpSeasonPassScreen() {
    // The lambda captures nothing, so it depends on no state of the caller.
    Engine::Wiring::Program().SetUpOnce("seasonpass screen", [] {
        using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features;
        using namespace Moorfield::SeasonPass::Scripts::Challenges::Features::Screens::DaysChallenge;
        // SeasonPassScreen has two blueprint-reference fields, for the goal card and the lootable
        // points.
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Moorfield::SeasonPass::Scripts::Utility::GradientWithPatternController::RegisterType();
        GoalRewardUI::RegisterType();
        GoalCard::RegisterType();
        ChallengeGoalRewardDisplay::RegisterType();
        MilestoneCounterDisplay::RegisterType();
        SeasonPassMilestoneDisplay::RegisterType();
        SeasonPassProgressBar::RegisterType();
        SeasonPassLootablePoints::RegisterType();
        SeasonPassScreen::RegisterType();
        // Registered in every build, because the component itself hides its buttons when SetUp
        // receives false.
        DebugPointAddButton::RegisterType();
        PlotPointActions::RegisterSeasonPassTutorialActions();
    });
}
