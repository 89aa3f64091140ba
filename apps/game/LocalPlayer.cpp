#include "apps/game/LocalPlayer.h"

#include "app/boot/BaseGameController.h"
#include "data/DataManager.h"
#include "economy/business/Business.h"
#include "player/ports/PlayerBusinesses.h"
#include "player/ports/Wallet.h"
#include "save/GenericStore.h"

namespace Game {

void RestartGame(Moorfield::GenericStore::GenericStore& store, BaseGameController& controller) {
    store.SaveSync(Moorfield::GenericStore::StoreServiceType::Local);
    controller.ResetGame();
}

std::string TapFirstBusiness() {
    const auto& businesses = DataManager::instance()->allPermanentBusinessesData();
    const PlayerBusinesses* owned = PlayerBusinesses::instance();
    Wallet* wallet = Wallet::instance();
    if (businesses.empty() || businesses.front() == nullptr || owned == nullptr || wallet == nullptr)
        return {};
    const auto business =
        std::dynamic_pointer_cast<Business>(owned->GetBusinessFromData(*businesses.front()));
    if (business == nullptr)
        return {};
    if (!business->purchased()) {
        business->Purchase();
        return business->purchased() ? "bought" : "";
    }
    if (business->IsCashWaiting()) {
        // The panel books the cycle's payout itself, as its flying cash lands.
        const double payout = business->GetCurrentPayout();
        business->CollectProduction(false);
        wallet->AddCurrency(UserDataCurrency::Cash, payout, false, "Collect Business");
        business->StartProduction();
        return "collected";
    }
    if (business->isBuilt() && !business->IsProducing() && business->IsProductionStartable()) {
        business->StartProduction();
        return business->IsProducing() ? "started" : "";
    }
    return {};
}

}  // namespace Game
