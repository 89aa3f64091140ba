#include "boot/LootStartUp.h"

#include <cmath>
#include <memory>

#include "characters/screens/ScreenServices.h"
#include "data/DataManager.h"
#include "data/records/MapConfigurationData.h"
#include "economy/ports/LootService.h"
#include "economy/ports/Wallet.h"
#include "engine/Object.h"
#include "map/CurrencyBars.h"
#include "map/HudManager.h"
#include "map/MapRepeaterCharacterSlot.h"
#include "player/ports/CurrencyOffsets.h"
#include "rewards/LootData.h"
#include "rewards/loot/GameLootService.h"
#include "rewards/loot/LootBurst.h"
#include "rewards/loot/LootTypes.h"
#include "ui/GameScreenManager.h"

namespace LootStartUp {

namespace {

struct Installed {
    std::shared_ptr<LootTypeCatalog> catalog;
    std::unique_ptr<GameLootExplosion> explosion;
    std::unique_ptr<GameLootService> service;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

// The player's services as the screens have them (the player-state service
// implements the offsets too).
LootPorts PlayerPorts() {
    const ScreenServices services = ScreenServices::Current();
    LootPorts ports;
    ports.wallet = services.wallet;
    ports.cards = services.cards;
    ports.content = services.player;
    ports.offsets = dynamic_cast<CurrencyOffsets*>(services.wallet);
    return ports;
}

}  // namespace

void Install(GameScreenManager& manager, std::function<const DataManager*()> data) {
    Clear();
    Installed& now = Current();
    const auto settings = [data] {
        const DataManager* loaded = data ? data() : nullptr;
        return loaded != nullptr ? LoadedLootConfiguration(*loaded) : nullptr;
    };
    const std::shared_ptr<LootConfigurationSettings> loaded = settings();
    now.catalog = loaded != nullptr ? std::shared_ptr<LootTypeCatalog>(MakeLootTypeCatalog(*loaded))
                                    : std::make_shared<LootTypeCatalog>();
    const Engine::Ref<GameScreenManager> screens(&manager);
    LootContext& context = now.catalog->context();
    context.ports = PlayerPorts;
    context.targets = [screens](const LootType& type) -> ILootTarget* {
        GameScreenManager* shown = screens.Get();
        HudManager* hud = shown != nullptr ? shown->node()->GetComponentInChildren<HudManager>() : nullptr;
        const auto* currency = dynamic_cast<const CurrencyLootType*>(&type);
        if (hud == nullptr || currency == nullptr)
            return nullptr;
        switch (currency->currency) {
            case UserDataCurrency::Cash:
                return hud->cashBar.Get();
            case UserDataCurrency::ZoltCoins:
                return hud->zoltCoinBar.Get();
            case UserDataCurrency::Liquor:
                return hud->liquorBar.Get();
            default:
                return nullptr;
        }
    };
    now.explosion = std::make_unique<GameLootExplosion>();
    now.explosion->catalog = now.catalog;
    now.explosion->settings = settings;
    now.explosion->displayParent = [screens]() -> Engine::Node* {
        const GameScreenManager* shown = screens.Get();
        return shown != nullptr ? shown->_effectsContainer.Get() : nullptr;
    };
    now.service = std::make_unique<GameLootService>();
    now.service->ports = PlayerPorts;
    now.service->explosion = now.explosion.get();
    now.service->sequenceDelay = [data] {
        const DataManager* loaded = data ? data() : nullptr;
        const auto map = loaded != nullptr ? loaded->mapConfigurationData() : nullptr;
        const double delay = map != nullptr ? map->breakPointSequenceDelay : 0.0;
        // Design data: a delay that is no finite number, negative or over a minute is none.
        return std::isfinite(delay) && delay > 0 && delay <= 60 ? delay : 0.0;
    };
    now.service->isRepeaterSlot = [](ILootSequenceOwner* owner) {
        return dynamic_cast<MapRepeaterCharacterSlot*>(owner) != nullptr;
    };
    // The burst also answers the panels' collect port (rewards/ports/LootExplosion.h);
    // it is not installed there yet: the scripted map sessions read the HUD
    // 0.3 s after a collect tap, before coins could land.
    LootService::SetInstance(now.service.get());
}

void Clear() {
    Installed& now = Current();
    if (now.service != nullptr)
        LootService::SetInstance(nullptr);
    now.service.reset();
    now.explosion.reset();
    now.catalog.reset();
}

}  // namespace LootStartUp
