/*
 * Builds the loot presentation for one screen manager and publishes it for the rest of the game to
 * reach. Install fills a shared record with a catalog of loot types, a burst that draws them and a
 * service that uses both the burst and the reward badges' HUD callbacks, then hands out raw
 * pointers to the burst and the service. The callbacks look up the HUD, the design data and the
 * player's services when they are called, so a missing one gives null, zero or no effect. Clear
 * withdraws the published pointers before it destroys what they point at.
 */
#include "boot/LootStartUp.h"

#include <cmath>
#include <exception>
#include <memory>

#include "characters/screens/ScreenServices.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/MapConfigurationData.h"
#include "economy/ports/LootService.h"
#include "economy/ports/Wallet.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Wiring.h"
#include "map/CurrencyBars.h"
#include "map/HudManager.h"
#include "map/MapRepeaterCharacterSlot.h"
#include "player/ports/CurrencyOffsets.h"
#include "rewards/LootData.h"
#include "rewards/loot/GameLootService.h"
#include "rewards/loot/LootBurst.h"
#include "rewards/loot/LootTypes.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "rewards/presenters/BreakpointRewards.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"

namespace LootStartUp {

namespace {

// The order of the members matters: the service holds a raw pointer to the explosion, and members
// are destroyed last to first, so the service goes before the explosion it points at.
struct Installed {
    std::shared_ptr<LootTypeCatalog> catalog;
    std::unique_ptr<GameLootExplosion> explosion;
    std::unique_ptr<GameLootService> service;
};

Installed& Current() {
    return Engine::Wired<Installed>("boot");
}

// The player's services as the screens have them (the player-state service
// implements the offsets too).
LootPorts PlayerPorts() {
    // Install passes this function itself, not its result, so the ports are read from the screens'
    // services at the time of the call.
    const ScreenServices services = ScreenServices::Current();
    LootPorts ports;
    ports.wallet = services.wallet;
    ports.cards = services.cards;
    ports.content = services.player;
    // The cast gives null when the wallet is null or its object does not implement the offsets, so
    // this port can be empty while the wallet is set.
    ports.offsets = dynamic_cast<CurrencyOffsets*>(services.wallet);
    return ports;
}

// Searches the manager's tree on each call instead of keeping a HUD pointer. Null when the manager
// is gone or no HUD is found under it, so callers test the result.
HudManager* ShownHud(const Engine::Ref<GameScreenManager>& screens) {
    GameScreenManager* shown = screens.Get();
    return shown != nullptr ? shown->node()->GetComponentInChildren<HudManager>() : nullptr;
}

// Cash, ZoltCoins and Liquor have a bar; another currency gives null, which the callers take as no
// target.
CurrencyBar* BarOf(HudManager& hud, UserDataCurrency currency) {
    switch (currency) {
        case UserDataCurrency::Cash:
            return hud.cashBar.Get();
        case UserDataCurrency::ZoltCoins:
            return hud.zoltCoinBar.Get();
        case UserDataCurrency::Liquor:
            return hud.liquorBar.Get();
        default:
            return nullptr;
    }
}

// What the reward badges ask of the HUD of the main screens.
std::shared_ptr<BreakpointRewardHud> BadgeHud(const Engine::Ref<GameScreenManager>& screens,
                                              std::function<const DataManager*()> data) {
    auto hud = std::make_shared<BreakpointRewardHud>();
    hud->effectsContainer = [screens]() -> Engine::Node* {
        const GameScreenManager* shown = screens.Get();
        return shown != nullptr ? shown->_effectsContainer.Get() : nullptr;
    };
    hud->hudNode = [screens]() -> Engine::Node* {
        HudManager* shown = ShownHud(screens);
        return shown != nullptr ? shown->node() : nullptr;
    };
    // The HUD throws for a kind it has no button for: the badge then lands where it is.
    hud->cardTarget = [screens](UpgradeableType type) -> Engine::RectTransform* {
        HudManager* shown = ShownHud(screens);
        try {
            return shown != nullptr ? shown->GetScreenButtonTransfromForUpgradeableType(type) : nullptr;
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    // As for cards, an exception from the HUD's lookup becomes a null target and does not reach
    // the caller.
    hud->shardTarget = [screens](ShardData::RewardType type) -> Engine::RectTransform* {
        HudManager* shown = ShownHud(screens);
        try {
            return shown != nullptr ? shown->GetScreenButtonTransfromForShardRewardType(type) : nullptr;
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    hud->currencyTarget = [screens](UserDataCurrency currency) -> Engine::RectTransform* {
        HudManager* shown = ShownHud(screens);
        CurrencyBar* bar = shown != nullptr ? BarOf(*shown, currency) : nullptr;
        if (bar == nullptr)
            return nullptr;
        // The icon is the preferred landing point; a bar without one is targeted by its own
        // rectangle.
        if (Engine::Image* icon = bar->currencyImage.Get())
            return Engine::RectTransform::Of(icon->node());
        return Engine::RectTransform::Of(bar->node());
    };
    hud->glow = [screens](BreakpointRewardHud::Glow glow) {
        HudManager* shown = ShownHud(screens);
        if (shown == nullptr)
            return;
        using Glow = BreakpointRewardHud::Glow;
        switch (glow) {
            case Glow::BusinessButton:
                shown->PlayBusinessButtonGlow();
                break;
            case Glow::CharacterButton:
                shown->PlayCharacterButtonGlow();
                break;
            case Glow::StoreButton:
                shown->PlayStoreButtonGlow();
                break;
            case Glow::LiquorBar:
            case Glow::ZoltCoinBar:
                // Two glow kinds share this case, so a kind that is not LiquorBar must be
                // ZoltCoinBar here.
                if (CurrencyBar* bar = BarOf(*shown, glow == Glow::LiquorBar ? UserDataCurrency::Liquor
                                                                             : UserDataCurrency::ZoltCoins))
                    bar->PlayGlow();
                break;
        }
    };
    hud->play = [](BreakpointRewardHud::Sound sound) {
        using Sound = BreakpointRewardHud::Sound;
        switch (sound) {
            case Sound::CardHittingHud:
                PlayConfiguredSound(&AudioConfigurationData::cardHittingHUD);
                break;
            case Sound::LiquorHittingWallet:
                PlayConfiguredSound(&AudioConfigurationData::liquorHittingWallet);
                break;
            case Sound::ZoltCoinsHittingWallet:
                PlayConfiguredSound(&AudioConfigurationData::zoltCoinsHittingWallet);
                break;
        }
    };
    hud->core = [data]() -> const CoreConfigurationData* {
        // Calling an empty std::function throws, so the accessor itself is tested before the data
        // it returns.
        const DataManager* loaded = data ? data() : nullptr;
        return loaded != nullptr ? loaded->coreConfigurationData() : nullptr;
    };
    return hud;
}

}  // namespace

void Install(GameScreenManager& manager, std::function<const DataManager*()> data) {
    Engine::Wiring::Installer installing("boot: LootStartUp::Install (LootStartUp)");
    // Must come first: assigning the new explosion below would otherwise destroy the old one while
    // the old service and the published pointers still refer to it.
    Clear();
    Installed& now = Current();
    // Called once below to build the catalog, and also kept by the explosion for later. The
    // catalog therefore stays as built at install, while the explosion can ask for the settings
    // again.
    const auto settings = [data] {
        const DataManager* loaded = data ? data() : nullptr;
        return loaded != nullptr ? LoadedLootConfiguration(*loaded) : nullptr;
    };
    const std::shared_ptr<LootConfigurationSettings> loaded = settings();
    // Without a configuration the catalog is empty, not null, because its context is filled in
    // just below.
    now.catalog = loaded != nullptr ? std::shared_ptr<LootTypeCatalog>(MakeLootTypeCatalog(*loaded))
                                    : std::make_shared<LootTypeCatalog>();
    const Engine::Ref<GameScreenManager> screens(&manager);
    LootContext& context = now.catalog->context();
    context.ports = PlayerPorts;
    // Currency loot alone has a target: loot of Liquor flies to the liquor bar, while a type that
    // is not a CurrencyLootType gets null even when the HUD is up.
    context.targets = [screens](const LootType& type) -> ILootTarget* {
        HudManager* hud = ShownHud(screens);
        const auto* currency = dynamic_cast<const CurrencyLootType*>(&type);
        return hud != nullptr && currency != nullptr ? BarOf(*hud, currency->currency) : nullptr;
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
    now.service->presenters = BadgeHud(screens, data);
    // Out-of-range delays are dropped, not clamped: 2.5 stays 2.5 and 60 stays 60, but 61 and -1
    // both give 0, as does a missing map configuration.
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
    // The burst also answers the panels' collect port: collected cash flies
    // to the HUD and the bar counts up to the balance.
    LootExplosion::SetInstance(now.explosion.get());
    PurchaseSuccessfulDialog::hooks().explosion = now.explosion.get();
    // Published last, once its ports, explosion and callbacks are set, so nobody obtains a
    // half-wired service through the instance.
    LootService::SetInstance(now.service.get());
}

// Can be called with nothing installed or twice in a row: the published pointers are reset only if
// this record holds the matching object.
void Clear() {
    Installed& now = Current();
    if (now.service != nullptr)
        LootService::SetInstance(nullptr);
    if (now.explosion != nullptr) {
        LootExplosion::SetInstance(nullptr);
        PurchaseSuccessfulDialog::hooks().explosion = nullptr;
    }
    // The service goes before the explosion it points to. The explosion shares ownership of the
    // catalog, so the catalog outlives it.
    now.service.reset();
    now.explosion.reset();
    now.catalog.reset();
}

}  // namespace LootStartUp
