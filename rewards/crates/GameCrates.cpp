#include "rewards/crates/GameCrates.h"

#include <memory>
#include <optional>
#include <vector>

#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/ports/OwnedItems.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "player/ports/ContentMode.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/crates/CrateService.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/GameCrateItemGenerator.h"
#include "rewards/crates/RandomCardCrateItem.h"

namespace {

CrateService& TheCrates() {
    static CrateService crates;
    return crates;
}

// The player's items of one kind in the current progress, as upgradeables.
template <const std::vector<UserProgressData::ItemPtr>& (UserProgressData::*kItems)()>
std::vector<std::shared_ptr<IUpgradeable>> Owned() {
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

void Install() {
    CrateItemServices& services = CrateItemServices::services();
    services.wallet = [] { return Wallet::instance(); };
    services.cards = [] { return PlayerCards::instance(); };
    services.owned = []() -> const OwnedItems* { return OwnedItems::instance(); };
    services.data = []() -> const DataManager* { return DataManager::instance(); };

    RandomCards::Sources& sources = RandomCards::Sources::installed();
    sources.businesses = Owned<&UserProgressData::businesses>;
    sources.characters = Owned<&UserProgressData::characters>;
    sources.repeaters = Owned<&UserProgressData::repeaters>;
    sources.weighting = [](ItemRarity rarity) -> std::optional<RandomCardWeighting> {
        const DataManager* data = DataManager::instance();
        const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
        const ContentMode* mode = ContentMode::instance();
        if (core == nullptr)
            return std::nullopt;
        return core->GetRandomContentSpecificCardWeighting(
            rarity, mode ? mode->contentMode() : UserDataContent::Permanent);
    };

    GameCrateItemGenerator::Install();
    GameCashCrateItem::InstallAsCrateCash();
    CrateContents::SetInstance(&TheCrates());
}

void Uninstall() {
    CrateItemServices::services() = {};
    RandomCards::Sources::installed() = {};
    CrateData::SetCashItemFactory(nullptr);
    CrateItemGenerator::SetFactory(nullptr);
    if (CrateContents::instance() == &TheCrates())
        CrateContents::SetInstance(nullptr);
}

}  // namespace GameCrates
