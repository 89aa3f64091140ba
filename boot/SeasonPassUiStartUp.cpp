#include "boot/SeasonPassUiStartUp.h"

#include <memory>

#include "app/SequenceService.h"
#include "boot/SeasonPassRunStartUp.h"
#include "boot/StorySetUp.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "map/CurrencyBars.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "rewards/presenters/RewardEffects.h"
#include "seasonpass/SeasonPassController.h"
#include "seasonpass/SeasonPassPurchase.h"
#include "seasonpass/SeasonPassService.h"
#include "seasonpass/ui/GoalCard.h"
#include "seasonpass/ui/SeasonPassButton.h"
#include "seasonpass/ui/SeasonPassPurchaseDialog.h"
#include "seasonpass/ui/SeasonPassQuestClaimDialog.h"
#include "seasonpass/ui/SeasonPassScreen.h"
#include "seasonpass/ui/SeasonPassScreenSources.h"
#include "seasonpass/ui/SeasonPassUIController.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"
#include "story/PlotPointDialog.h"
#include "story/scenes/StoryScenes.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"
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

using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassPurchaseDialog;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassButton;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassController;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassFTUEDialog;

// A UI sequence the introduction or a reminder waits in may be held this long.
constexpr float kStorySequenceTimeoutSeconds = 240;

std::unique_ptr<SeasonPassUiStartUp::Parts>& InstalledParts() {
    return Engine::Wired<std::unique_ptr<SeasonPassUiStartUp::Parts>, struct InstalledSeasonPassUi>("boot");
}

GameScreenManager* Screens() {
    const auto* parts = InstalledParts().get();
    return parts && parts->screens ? parts->screens() : nullptr;
}

SeasonPassButton* MapButton() {
    const auto* parts = InstalledParts().get();
    HudManager* hud = parts && parts->hud ? parts->hud() : nullptr;
    return hud ? hud->seasonPassButton.Get() : nullptr;
}

std::shared_ptr<PlotPointSequenceData> StorySequence(const std::string& name) {
    const auto* parts = InstalledParts().get();
    const DataManager* data = parts && parts->data ? parts->data() : nullptr;
    const CoreConfigurationData* core = data ? data->coreConfigurationData() : nullptr;
    return core && !name.empty() ? core->GetSeasonPassPlotPointByName(name) : nullptr;
}

bool QueueUiSequence(std::function<void(std::function<void()>)> start) {
    const auto* parts = InstalledParts().get();
    SequenceService* queue = parts && parts->sequences ? parts->sequences() : nullptr;
    if (queue == nullptr)
        return false;
    queue->QueueSequence(std::move(start), kStorySequenceTimeoutSeconds);
    return true;
}

// Plays a story sequence over the live game; `done` once at its end (at once when it cannot play).
void PlayStorySequence(const std::string& name, std::function<void()> done) {
    const std::shared_ptr<PlotPointSequenceData> sequence = StorySequence(name);
    StoryScenes* scenes = BootStory::Scenes();
    if (sequence == nullptr || scenes == nullptr) {
        Moorfield::Core::Debug::LogError("#SeasonPass# the story sequence \"" + name + "\" cannot play");
        if (done)
            done();
        return;
    }
    scenes->PlaySequence(sequence, std::move(done));
}

// Calls `ready` once the routine has ended. The wait reads the handle through
// a plain pointer into this frame: a capture by value would be a second owner
// of the routine's state inside the yielded wait.
Engine::Routine CallWhenDone(Engine::RoutineHandle running, std::function<void()> ready) {
    const Engine::RoutineHandle* handle = &running;
    co_yield Engine::WaitForCondition{[handle] { return handle->IsDone(); }};
    ready();
}

// The steps of the pass's introduction and reminders: the tutorial's dim and
// finger, the map's button, the introduction and purchase dialogs.
void InstallTutorialSources(SeasonPassScreenSources& sources) {
    sources.liftAboveDim = [](const std::vector<Engine::Node*>& nodes, std::function<void()> onReady) {
        std::vector<Engine::Node*> present;
        for (Engine::Node* node : nodes)
            if (node != nullptr)
                present.push_back(node);
        DimScreen* dim = DimScreen::GetOrCreateDimScreen();
        if (dim == nullptr || present.empty()) {
            if (onReady)
                onReady();
            return;
        }
        // The map's button is lifted as it is anchored in the HUD's corner; the
        // screen's premium and claim buttons with their anchors centred.
        const SeasonPassButton* button = MapButton();
        const bool centre = button == nullptr || present.front() != button->node();
        Engine::RoutineHandle lift = present.size() == 1
                                         ? dim->createDuplicateAndSetDim(present.front(), centre)
                                         : dim->createDuplicatesAndSetDim(present);
        if (!onReady)
            return;
        if (!lift || lift.IsDone()) {
            onReady();
            return;
        }
        dim->StartRoutine(CallWhenDone(std::move(lift), std::move(onReady)));
    };
    sources.removeDim = [] {
        if (DimScreen* dim = DimScreen::GetDimScreen())
            dim->removeDim();
    };
    sources.mapSeasonPassButton = []() -> Engine::Node* {
        SeasonPassButton* button = MapButton();
        return button ? button->node() : nullptr;
    };
    sources.mapSeasonPassButtonShown = [] {
        const SeasonPassButton* button = MapButton();
        return button != nullptr && button->isDisplayedOnScreen;
    };
    sources.mapBusinessSparkleActive = [] {
        const GameScreenManager* manager = Screens();
        const auto* map = manager ? dynamic_cast<const GameMapScreen*>(manager->mapScreen()) : nullptr;
        return map != nullptr && map->businessSparkleSequenceActive();
    };
    sources.showFinger = [](Engine::Node* target, float x, float y, int32_t state, bool flip) {
        if (target == nullptr)
            return;
        if (FloatingFinger* finger = FloatingFinger::GetOrCreateFloatingFinger())
            finger->Setup(target, x, y, 0, static_cast<FloatingFingerState>(state), flip, "");
    };
    sources.fingerShown = [] { return FloatingFinger::GetFloatingFinger() != nullptr; };
    sources.hideFinger = [] { FloatingFinger::Hide(); };
    sources.movePlotPointDialogUp = [] {
        if (GameScreenManager* manager = Screens())
            manager->MovePlotPointDialogUp();
    };
    sources.showFtueDialog = [](std::function<void()> closed) {
        GameScreenManager* manager = Screens();
        if (manager == nullptr) {
            if (closed)
                closed();
            return;
        }
        auto once = std::make_shared<std::function<void()>>(std::move(closed));
        const auto finish = [once] {
            if (auto call = std::exchange(*once, nullptr))
                call();
        };
        manager->ShowDialogSync(
            "SeasonPassFTUEDialog", false, false,
            [finish](Engine::Component* component) {
                auto* dialog = dynamic_cast<SeasonPassFTUEDialog*>(component);
                if (dialog == nullptr) {
                    finish();
                    return;
                }
                dialog->Setup();
                (void)dialog->onClosed.Subscribe([finish](DialogBase*) { finish(); }).Release();
                if (SeasonPassButton* button = MapButton())
                    button->SetSeasonPassFtueActive(true);
            },
            DialogBase::UNDEFINED_DIALOG_LAYER, finish);
    };
    sources.showPurchaseScreenDialog = [](bool isPurchaseReminder) {
        if (GameScreenManager* manager = Screens())
            manager->ShowDialogSync(
                "SeasonPassPurchaseDialog", false, false,
                [isPurchaseReminder](Engine::Component* component) {
                    if (auto* dialog = dynamic_cast<SeasonPassPurchaseDialog*>(component))
                        dialog->Setup(isPurchaseReminder, false);
                },
                DialogBase::UNDEFINED_DIALOG_LAYER, [] {});
    };
}

}  // namespace

namespace SeasonPassUiStartUp {

void InstallUiHooks(const Parts& parts);

void Install(Parts parts) {
    InstalledParts() = std::make_unique<Parts>(parts);
    SeasonPassScreenSources& sources = SeasonPassScreenSources::Get();
    sources = SeasonPassScreenSources();
    InstallTutorialSources(sources);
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
    // The purchase reminders: story sequences of the design data, queued as UI sequences.
    const auto sequences = parts.sequences;
    hooks.isSequenceActive = [sequences] {
        const SequenceService* queue = sequences ? sequences() : nullptr;
        return queue != nullptr && queue->isSequenceActive();
    };
    hooks.hasPlotPoint = [](const std::string& name) { return StorySequence(name) != nullptr; };
    hooks.queueSequence = [](const std::string& name, double timeoutSeconds,
                             std::function<void(std::function<void()> end)> start) {
        if (StorySequence(name) == nullptr)
            return false;
        const auto* parts = InstalledParts().get();
        SequenceService* queue = parts && parts->sequences ? parts->sequences() : nullptr;
        if (queue == nullptr)
            return false;
        queue->QueueSequence(std::move(start), float(timeoutSeconds));
        return true;
    };
    hooks.playPlotPoint = [](const std::string& name, std::function<void()> done) {
        PlayStorySequence(name, std::move(done));
    };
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

void FillIntroduction(SeasonPassController::Hooks& hooks) {
    hooks.canPrepareFtue = [] {
        const auto* parts = InstalledParts().get();
        const GameScreenManager* manager = Screens();
        return parts && parts->readyForIntroductions && parts->readyForIntroductions() && manager &&
               manager->IsSafeForInterruption();
    };
    hooks.hasPlotPoint = [](const std::string& name) { return StorySequence(name) != nullptr; };
    hooks.queueSequence = [](std::function<void(std::function<void()> end)> start) {
        if (!QueueUiSequence(start))
            start([] {});
    };
    hooks.canShowFtue = [] {
        const auto* parts = InstalledParts().get();
        const GameScreenManager* manager = Screens();
        const SeasonPassButton* button = MapButton();
        return parts && parts->readyForIntroductions && parts->readyForIntroductions() && manager &&
               manager->currentScreenID() == ScreenID::Map && manager->IsSafeForInterruption() &&
               button != nullptr && button->IsAvailable();
    };
    hooks.playPlotPoint = [](const std::string& name, std::function<void()> onLoaded,
                             std::function<void()> onComplete) {
        // The scene is up from its first frame: the map button may show while it plays.
        if (onLoaded)
            onLoaded();
        PlayStorySequence(name, std::move(onComplete));
    };
    hooks.ftueFinished = [] {
        if (SeasonPassButton* button = MapButton())
            button->SetSeasonPassFtueActive(false);
    };
}

void Clear() {
    InstalledParts().reset();
    SeasonPassScreenSources::Get() = SeasonPassScreenSources();
    SeasonPassUiHooks::Get() = SeasonPassUiHooks();
    SeasonPassQuestClaimHooks::Get() = SeasonPassQuestClaimHooks();
    Borrowed() = BorrowedBars();
}

}  // namespace SeasonPassUiStartUp
