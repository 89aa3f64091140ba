/*
 * Registers the season data types, the season list's load step and the goal and finale dialogs
 * under one installer named "goals".
 */
#include "goals/GoalsSetUp.h"

#include "engine/Wiring.h"
#include "goals/SeasonContent.h"
#include "goals/finale/EndSeasonDialog.h"
#include "goals/finale/FinaleBongoBattleDialog.h"
#include "goals/finale/FinaleBrantCrateDialog.h"
#include "goals/records/SeasonData.h"
#include "goals/season/GoalClaimedDialog.h"
#include "goals/season/NewSeasonDialog.h"

void SetUpGoals() {
    // The initialiser of a function-local static runs on the first call only, so repeated calls
    // register nothing twice.
    static const bool once = [] {
        Engine::Wiring::Installer installing("goals");
        RegisterSeasonDataTypes();
        RegisterSeasonContentSteps();
        GoalClaimedDialog::RegisterType();
        NewSeasonDialog::RegisterType();
        FinaleBongoBattleDialog::RegisterType();
        EndSeasonDialog::RegisterType();
        FinaleBrantCrateDialog::RegisterType();
        return true;
    }();
    (void)once;
}
