#pragma once
// Installs the running season pass: the program's one controller (the face the
// season-pass service starts and closes), the premium product's sources and
// the purchase manager, the store's view of the pass with the grant of a
// premium purchase the store recovers at a later start, the web shop's
// season-pass fulfilment, the rewarder's sources and the points crate item.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/TimeSpan.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassGoalsManager.h"

class DataManager;
class LootExplosion;
class StoreService;
class UserDataService;

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {
class SeasonPassChallengeSettings;
class SeasonPassPremiumProducts;
class SeasonPassPurchaseManager;
namespace Features {
class SeasonPassController;
}
}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass

namespace SeasonPassRunStartUp {

using Settings = Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassChallengeSettings;

struct Parts {
    std::function<const DataManager*()> data;
    std::function<StoreService*()> store;
    std::function<UserDataService*()> player;
    // Saves the player's records (local and remote).
    std::function<void()> save;
    // The season-pass service: its current settings (null: none), whether a
    // pass is active, and the time left in the running pass (none: no service).
    std::function<std::shared_ptr<const Settings>()> settings;
    std::function<bool()> isSeasonPassActive;
    std::function<std::optional<Engine::TimeSpan>()> timeLeftInSeason;
    // The loot burst a claimed currency flies in with (null: none shown).
    std::function<LootExplosion*()> lootExplosion;
    // Makes the goal of a definition (the goal factory).
    Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassGoalsManager::GoalMaker
        makeGoal;
    // Fills the controller's introduction hooks (the UI's side); empty: no introduction plays.
    std::function<void(
        Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassController::Hooks&)>
        introduction;
};

void Install(Parts parts);
void Clear();

// The program's running pass and what it sells; null before Install.
Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassController* Controller();
Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassPremiumProducts* Products();
Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassPurchaseManager* PurchaseManager();

// The web shop's season-pass fulfilment: a pass is active, the player has
// premium, grant it (through the running pass, else on the record). False and
// nothing before Install.
bool IsSeasonPassActive();
bool HasPremiumPass();
void ClaimPremiumPass();

// The developer's console: the running pass's goals, points, milestones and premium.
std::string Describe();

}  // namespace SeasonPassRunStartUp
