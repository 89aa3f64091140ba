#include "boot/SeasonPassUiStartUp.h"

#include <memory>

#include "boot/SeasonPassRunStartUp.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "map/CurrencyBars.h"
#include "map/HudManager.h"
#include "rewards/presenters/RewardEffects.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassPurchase.h"
#include "seasonpass/SeasonPassService.h"
#include "seasonpass/ui/GoalCard.h"
#include "seasonpass/ui/SeasonPassQuestClaimDialog.h"
#include "seasonpass/ui/SeasonPassScreen.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"
#include "seasonpass/ui/SeasonPassUIController.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"
#include "ui/GameScreenManager.h"
#include "ui/ScreenBase.h"
#include "ui/ports/DialogBase.h"

namespace {

using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassProduct;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassService;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassQuestClaimDialog;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassQuestClaimHooks;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassScreenSources;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassUIController;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassUiHooks;

// Where the HUD's bars were before the screen borrowed them.
struct BorrowedBars {
    Engine::Node* zoltCoinsParent = nullptr;
    Engine::Node* liquorParent = nullptr;
};

BorrowedBars& Borrowed() {
    return Engine::Wired<BorrowedBars>("boot");
}

}  // namespace

namespace SeasonPassUiStartUp {

void InstallUiHooks(const Parts& parts);

void Install(Parts parts) {
    SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    sources = SeasonPassScreenSources();
    sources.controller = [] { return SeasonPassRunStartUp::Controller(); };
    const auto screens = parts.screens;
    sources.currentScreen = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager ? manager->currentScreenID() : ScreenID::None;
    };
    sources.showScreen = [screens](ScreenID id) {
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->ShowScreen(id);
    };
    sources.existingScreen = [screens](ScreenID id) -> Engine::Component* {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager ? manager->ExistingScreen(id) : nullptr;
    };
    sources.destroySeasonPassScreen = [screens] {
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->DestroySeasonPassScreen();
    };
    const auto data = parts.data;
    sources.hasDialog = [data](const std::string& key) {
        const DataManager* game = data ? data() : nullptr;
        return game && !key.empty() && game->GetDialogAssetReference(key) != nullptr;
    };
    sources.showDialog = [screens](const std::string& key, std::function<void(Engine::Component*)> onReady,
                                   std::function<void()> onFailed) {
        GameScreenManager* manager = screens ? screens() : nullptr;
        if (!manager) {
            if (onFailed)
                onFailed();
            return;
        }
        manager->ShowDialogSync(key, false, false, std::move(onReady), DialogBase::UNDEFINED_DIALOG_LAYER,
                                std::move(onFailed));
    };
    sources.isPlotPointDialogOpen = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->isPlotpointDialogOpen();
    };
    sources.isPurchaseDialogOpen = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->GetDialog("SeasonPassPurchaseDialog") != nullptr;
    };
    sources.isLoadingAsyncDialog = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->isLoadingAsyncDialog();
    };
    sources.waitForDialog = [screens](const std::string& name, std::function<void(Engine::Node*)> onFound) {
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->WaitForDialog(name, [found = std::move(onFound)](DialogBase* dialog) {
                found(dialog ? dialog->node() : nullptr);
            });
    };
    sources.inCharacterRevealSequence = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->inCharacterRevealSequence;
    };
    sources.inBusinessSparkleSequence = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->inBusinessSparkleSequence;
    };

    const auto hud = parts.hud;
    const auto service = parts.service;
    sources.borrowCurrencyBars = [hud, service](Engine::Node* anchor) {
        HudManager* manager = hud ? hud() : nullptr;
        if (!manager || !anchor)
            return;
        const auto toStore = [service](RewardType type) {
            return [service, type] {
                if (SeasonPassService* running = service ? service() : nullptr)
                    running->ToggleStoreScreenFromSeasonPass(type);
            };
        };
        BorrowedBars& borrowed = Borrowed();
        if (ZoltCoinBar* bar = manager->zoltCoinBar.Get()) {
            borrowed.zoltCoinsParent = bar->node()->parent();
            bar->node()->SetParent(anchor);
            bar->SetInteractionOverride(toStore(RewardType::HardCurrency));
        }
        if (LiquorsBar* bar = manager->liquorBar.Get()) {
            borrowed.liquorParent = bar->node()->parent();
            bar->node()->SetParent(anchor);
            bar->SetInteractionOverride(toStore(RewardType::SoftCurrency));
        }
    };
    sources.returnCurrencyBars = [hud] {
        HudManager* manager = hud ? hud() : nullptr;
        BorrowedBars& borrowed = Borrowed();
        if (manager) {
            if (ZoltCoinBar* bar = manager->zoltCoinBar.Get()) {
                if (borrowed.zoltCoinsParent)
                    bar->node()->SetParent(borrowed.zoltCoinsParent);
                bar->RemoveInteractionOverride();
            }
            if (LiquorsBar* bar = manager->liquorBar.Get()) {
                if (borrowed.liquorParent)
                    bar->node()->SetParent(borrowed.liquorParent);
                bar->RemoveInteractionOverride();
            }
        }
        borrowed = BorrowedBars();
    };
    sources.hideHud = [hud] {
        if (HudManager* manager = hud ? hud() : nullptr) {
            manager->HideTopHud();
            manager->HideBottomHud();
        }
    };
    sources.texts = [data]() -> const UILocalizationSettings* {
        const DataManager* game = data ? data() : nullptr;
        return game ? game->uiLocalizationSettings() : nullptr;
    };
    sources.art = [data]() -> const ArtConfigurationData* {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        return core ? core->artConfigurationData().get() : nullptr;
    };
    sources.rewardIcon = [data](const CrateItemDataBase& item) -> std::shared_ptr<const Engine::Sprite> {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        // The pass's own points show the art configuration's points icon.
        if (item.GetCrateContentType() == CrateContentType::SeasonPassPoints) {
            const auto art = core ? core->artConfigurationData() : nullptr;
            return art ? art->seasonPassPointsIcon() : nullptr;
        }
        return RewardEffects::GetRewardIcon(item, core);
    };
    InstallUiHooks(parts);
}

// What the map button, its dialogs and the UI controller read of the game.
void InstallUiHooks(const Parts& parts) {
    SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
    hooks = SeasonPassUiHooks();
    hooks.controller = [] { return SeasonPassRunStartUp::Controller(); };
    const auto service = parts.service;
    hooks.serviceExists = [service] { return service && service() != nullptr; };
    hooks.isSettingsValid = [service] {
        const SeasonPassService* running = service ? service() : nullptr;
        return running && running->IsSeasonPassSettingsValid();
    };
    hooks.runningDelayBeforeNewSeasonPass = [service] {
        const SeasonPassService* running = service ? service() : nullptr;
        return running && running->RunningDelayBeforeStartingNewSeasonPass;
    };
    hooks.premiumAbResource =
        [service]() -> Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::PremiumSettingPtr {
        const SeasonPassService* running = service ? service() : nullptr;
        auto* products = SeasonPassRunStartUp::Products();
        return running && products ? products->GetPremiumAbResource(running->GetSettings().get()) : nullptr;
    };
    const auto screens = parts.screens;
    hooks.currentScreen = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager ? manager->currentScreenID() : ScreenID::None;
    };
    hooks.screenTransitions = [screens]() -> Engine::Subscribable<ScreenID, ScreenID>* {
        GameScreenManager* manager = screens ? screens() : nullptr;
        return manager ? &manager->onScreenTransitionFinished : nullptr;
    };
    hooks.showScreen = [screens](ScreenID id) {
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->ShowScreen(id);
    };
    hooks.showDialogSync = [screens](const std::string& key, bool overlay, bool fullScreen,
                                     std::function<void(Engine::Component*)> ready) {
        if (GameScreenManager* manager = screens ? screens() : nullptr)
            manager->ShowDialogSync(key, overlay, fullScreen, std::move(ready));
    };
    hooks.isSafeForInterruption = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->IsSafeForInterruption();
    };
    hooks.isSafeForPlotPoint = [screens] {
        const GameScreenManager* manager = screens ? screens() : nullptr;
        return manager && manager->IsSafeForPlotPoint();
    };
    const auto data = parts.data;
    hooks.texts = [data]() -> const UILocalizationSettings* {
        const DataManager* game = data ? data() : nullptr;
        return game ? game->uiLocalizationSettings() : nullptr;
    };
    hooks.itemIcon = [](const CrateItemDataBase& item) -> std::shared_ptr<const Engine::Sprite> {
        const auto& icon = SeasonPassScreenSources::Get().rewardIcon;
        return icon ? icon(item) : nullptr;
    };
    hooks.setUpGoalCard =
        [](Engine::Node* card, Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoalType lane,
           const Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::ChallengeGoalPtr& goal)
        -> Engine::Async<> {
        if (auto* shown = card ? card->GetComponent<Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::
                                                        Features::SeasonPassScreen::GoalCard>()
                               : nullptr) {
            shown->Initialize(lane, goal);
            shown->SetProgressComplete();
        }
        co_return;
    };
    hooks.saveData = parts.save;
    hooks.purchasePremium = [](std::shared_ptr<const SeasonPassProduct> product,
                               std::function<void(bool)> finished) {
        if (auto* purchases = SeasonPassRunStartUp::PurchaseManager())
            purchases->PurchaseSeasonPassPremium(std::move(product), std::move(finished));
        else if (finished)
            finished(false);
    };

    // The screen's purchase and the quest-claim dialog are the map button's side.
    SeasonPassScreenSources& screen = SeasonPassScreenSources::Get();
    screen.openPurchaseDialog = [] { SeasonPassUIController::Get().OpenSeasonPassBuyScreen(); };
    screen.showPurchaseReminder = [](int32_t milestone) {
        SeasonPassUIController::Get().ShowPassPurchaseReminder(milestone);
    };
    SeasonPassQuestClaimHooks& claims = SeasonPassQuestClaimHooks::Get();
    claims.setUp =
        [](Engine::Component* dialog,
           const Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::LaneGoals& goals,
           const std::shared_ptr<
               const Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassChallengeSettings>&
               settings,
           std::function<void()> closed) {
            if (auto* claim = dynamic_cast<SeasonPassQuestClaimDialog*>(dialog))
                claim->Setup(goals, settings, std::move(closed));
        };
    claims.close = [](Engine::Component* dialog) {
        if (auto* claim = dynamic_cast<SeasonPassQuestClaimDialog*>(dialog))
            claim->HandleCloseButtonPress();
    };
}

void Clear() {
    SeasonPassScreenSources::Get() = SeasonPassScreenSources();
    SeasonPassUiHooks::Get() = SeasonPassUiHooks();
    SeasonPassQuestClaimHooks::Get() = SeasonPassQuestClaimHooks();
    Borrowed() = BorrowedBars();
}

}  // namespace SeasonPassUiStartUp
