/*
 * Connects the crates to the running game and disconnects them again. Install stores the
 * collaborators' functions, not their results, so the wallet, cards and design data are looked up
 * when a crate needs them. It also fills the random cards' sources and sets the generator, cash
 * and crates port, which Uninstall clears. Opening crates before Install or after Uninstall finds
 * none of these in place.
 */
#include "rewards/crates/GameCrates.h"

#include <memory>
#include <optional>
#include <vector>

#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Wiring.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/crates/CrateService.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/GameCrateItemGenerator.h"
#include "rewards/crates/RandomCardCrateItem.h"

namespace {

// Whether the crates port holds this service (set by Install, cleared by Uninstall).
bool& Ours() {
    return Engine::Wired<bool, struct OursTable>("rewards");
}

CrateService& TheCrates() {
    return Engine::Wired<CrateService>("rewards");
}

// The player's items of one kind in the current progress, as upgradeables.
template <const std::vector<UserProgressData::ItemPtr>& (UserProgressData::*kItems)()>
std::vector<std::shared_ptr<IUpgradeable>> Owned() {
    // Builds a new list on each call from the current user, so a random card sees what the player
    // owns at that moment. Without a user or progress the list is empty and the source offers no
    // candidates.
    std::vector<std::shared_ptr<IUpgradeable>> out;
    const std::shared_ptr<UserData> user = UserData::current();
    if (user == nullptr || user->currentUserDataProgress == nullptr)
        return out;
    for (const UserProgressData::ItemPtr& item : ((*user->currentUserDataProgress).*kItems)())
        if (auto upgradeable = std::dynamic_pointer_cast<IUpgradeable>(item))
            out.push_back(std::move(upgradeable));
    return out;
}

}  // namespace

namespace GameCrates {

void Install(Collaborators collaborators) {
    CrateItemServices& services = CrateItemServices::services();
    services.wallet = collaborators.wallet;
    services.cards = collaborators.cards;
    services.owned = collaborators.owned;
    services.data = collaborators.data;

    RandomCards::Sources& sources = RandomCards::Sources::installed();
    sources.businesses = Owned<&UserProgressData::businesses>;
    sources.characters = Owned<&UserProgressData::characters>;
    sources.repeaters = Owned<&UserProgressData::repeaters>;
    // The lambda keeps its own copies of the two functions and calls them for each weighting, so a
    // change of content mode takes effect at the next card. Missing configuration gives nullopt,
    // on which GenerateReward returns no card; a missing mode function means Permanent.
    sources.weighting = [data = collaborators.data, mode = collaborators.contentMode](
                            ItemRarity rarity) -> std::optional<RandomCardWeighting> {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        if (core == nullptr)
            return std::nullopt;
        return core->GetRandomContentSpecificCardWeighting(rarity,
                                                           mode ? mode() : UserDataContent::Permanent);
    };

    GameCrateItemGenerator::Install();
    GameCashCrateItem::InstallAsCrateCash();
    // The port receives the address of the wired service, and the flag records that this module
    // put it there.
    CrateContents::SetInstance(&TheCrates());
    Ours() = true;
}

void Uninstall() {
    CrateItemServices::services() = {};
    RandomCards::Sources::installed() = {};
    CrateData::SetCashItemFactory(nullptr);
    CrateItemGenerator::SetFactory(nullptr);
    // Without this test, Uninstall with no earlier Install would clear a crates port that
    // something else had set.
    if (Ours()) {
        CrateContents::SetInstance(nullptr);
        Ours() = false;
    }
}

}  // namespace GameCrates
