#include "boot/MainScreens.h"

#include <memory>
#include <typeindex>

#include "app/SequenceService.h"
#include "app/ServerSyncChecker.h"
#include "app/ServiceManager.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "assets/records/AssetReferences.h"
#include "boot/BootTexts.h"
#include "boot/CreditStartUp.h"
#include "boot/GameController.h"
#include "boot/GoalSetUp.h"
#include "boot/LootStartUp.h"
#include "boot/ModuleSetUps.h"
#include "boot/SeasonSetUp.h"
#include "boot/SharingSetUp.h"
#include "boot/StorySetUp.h"
#include "characters/ShardController.h"
#include "characters/ShardUtilities.h"
#include "characters/screens/BonusListingDialog.h"
#include "characters/screens/ScreenServices.h"
#include "core/types/TypeRegistry.h"
#include "core/ui/LinkOpener.h"
#include "core/ui/TimerWidget.h"
#include "data/DataManager.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "economy/repeaters/MultiBuyService.h"
#include "economy/trades/TradeService.h"
#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "events/ui/EventDialogs.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"
#include "map/BusinessTimer.h"
#include "map/BusinessUpgradePanelItem.h"
#include "map/BusinessUpgradeScreen.h"
#include "map/CurrencyBars.h"
#include "map/GameBadgeNotificationService.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "map/MapAutomatedBusinessTraveller.h"
#include "map/MapCharacterReveals.h"
#include "map/MapPanelItem.h"
#include "map/ScreenButton.h"
#include "map/ports/MapServices.h"
#include "player/UserDataService.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/welcomeback/GameWelcomeBackService.h"
#include "store/screens/StoreScreen.h"
#include "ui/DialogUtility.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/GameAudioController.h"
#include "ui/GameScreenManager.h"
#include "ui/HelpDialog.h"
#include "ui/SettingsDialog.h"

namespace {

// The player's sound flags as the audio controller reads them.
class PlayerSoundSettings final : public SoundSettings {
public:
    explicit PlayerSoundSettings(std::shared_ptr<UserData> data) : data_(std::move(data)) {}
    bool musicOn() const override { return data_->musicOn(); }
    bool sfxOn() const override { return data_->sfxOn(); }
    Engine::Subscribable<bool>& onMusicChanged() override { return data_->onMusicChanged; }

private:
    std::shared_ptr<UserData> data_;
};

// The settings the controller follows: replaced on each bootstrap (a reset
// loads another player record), so the controller never reads a dropped one.
// Never destroyed: the player record it holds would otherwise go at exit,
// after the save graph its objects point into.
std::unique_ptr<PlayerSoundSettings>& CurrentSoundSettings() {
    return Engine::Wired<std::unique_ptr<PlayerSoundSettings>, struct CurrentSoundSettingsTable>("boot");
}

const DataManager* GameData() {
    return DataManager::instance();
}

UnixTimerService* GameClock() {
    return UnixTimerService::instance();
}

Engine::Node* Stretched(const char* name, Engine::Node* parent) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    auto* rect = node->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return node;
}

// The HUD over the screens, from its blueprint in the "prefabs" bundle (the top
// strip with the cash, ZoltCoin and liquor bars, the bottom strip with the
// settings button). Null, logged, when the blueprint is not there.
HudManager* BuildHud(Engine::Node* parent) {
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint reference{"Prefabs/Hud.asset", "prefabs"};
    const std::shared_ptr<Engine::Blueprint> blueprint = reference.asset();
    if (!blueprint) {
        Engine::Log(Engine::LogType::Warning, "[MainScreens] the HUD's blueprint is not loaded: no HUD");
        return nullptr;
    }
    std::string error;
    Engine::Node* root = Engine::Documents::Instantiate(*blueprint, parent, &error);
    if (root == nullptr) {
        Engine::Log(Engine::LogType::Error, "[MainScreens] the HUD's blueprint is refused: " + error);
        return nullptr;
    }
    HudManager* hud = root->GetComponent<HudManager>();
    if (hud == nullptr) {
        // A tree without its manager would sit over the screens unwired.
        Engine::Log(Engine::LogType::Error,
                    "[MainScreens] the HUD's blueprint has no HudManager on its root");
        Engine::Node::Destroy(root);
        return nullptr;
    }
    // The colour the header returns to when a content's own colour goes.
    if (const Engine::Image* header = hud->headerBG.Get())
        hud->defaultHudColor = header->color;
    return hud;
}

// A HUD button whose screen has no blueprint yet would lead nowhere: hidden.
void HideUnbuiltScreenButtons(GameScreenManager& manager) {
    const HudManager* hud = manager.node()->GetComponentInChildren<HudManager>();
    if (hud == nullptr)
        return;
    for (ScreenButton* button : hud->screenButtons()) {
        if (button == nullptr)
            continue;
        const Moorfield::Services::AssetManagement::AssetReferenceBlueprint* reference = nullptr;
        switch (button->screen()) {
            case ScreenID::BusinessUpgrade:
                reference = &manager._businessUpgradeScreenBlueprint;
                break;
            case ScreenID::Character:
                reference = &manager._characterScreenBlueprint;
                break;
            case ScreenID::Store:
                reference = &manager._storeScreenBlueprint;
                break;
            default:
                break;
        }
        if (reference == nullptr || !reference->IsAssetPathAssigned())
            button->node()->SetActive(false);
    }
}

// The map's smoke and sparkle effects: documents cannot carry an animator
// controller yet, so the program gives each a resting state ("Sparkle Idle",
// which the map waits for to end its build sequence) and a short effect state
// the map's triggers play once.
void GiveEffectControllers(GameMapScreen& map) {
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        auto made = std::make_shared<Engine::AnimatorController>();
        made->animationClips.emplace_back("Effect", 0.6f);
        Engine::AnimatorState idle;
        idle.name = "Sparkle Idle";
        Engine::AnimatorState effect;
        effect.name = "Effect";
        effect.clip = "Effect";
        made->states = {idle, effect};
        for (const char* trigger : {"SmokeUpgrade", "Sparkle"}) {
            Engine::AnimatorParameter parameter;
            parameter.name = trigger;
            made->parameters.push_back(parameter);
            Engine::AnimatorTransition play;
            play.to = "Effect";
            Engine::AnimatorCondition when;
            when.parameter = trigger;
            play.conditions.push_back(when);
            made->transitions.push_back(play);
        }
        Engine::AnimatorTransition rest;
        rest.from = "Effect";
        rest.to = "Sparkle Idle";
        rest.hasExitTime = true;
        made->transitions.push_back(rest);
        made->defaultState = "Sparkle Idle";
        return made;
    }();
    for (Engine::Animator* animator : {map.businessSmokeAnimator.Get(), map.characterSparkles.Get()})
        if (animator != nullptr && animator->runtimeAnimatorController == nullptr) {
            animator->runtimeAnimatorController = controller;
            animator->Rebind();
        }
}

// The services the map works with: the screens' own manager, HUD and
// traveller (built with them), and the running services' queue, buy
// multiplier, trades, badge flags and game clock.
// The running services' manager and their sequence queue; null before they run.
const ServiceManager* RunningServices() {
    return ServiceManager::instance();
}
SequenceService* Sequences() {
    return SequenceService::instance();
}

MapServices MapServicesOf(GameScreenManager& manager, HudManager* hud) {
    MapServices services;
    services.screens = &manager;
    services.hud = hud;
    services.traveller = manager.node()->GetComponentInChildren<MapAutomatedBusinessTraveller>();
    services.sequences = Sequences();
    services.multiBuy = MultiBuyService::instance();
    services.trades = TradeService::instance();
    // The badge service is installed only once the services' walk has
    // initialised it, which may come after the map opens: it is taken from the
    // services' node when there is one.
    const ServiceManager* running = RunningServices();
    services.badges = running != nullptr && running->node() != nullptr
                          ? running->node()->GetComponent<GameBadgeNotificationService>()
                          : GameBadgeNotificationService::instance();
    services.timers = TimerService::instance();
    return services;
}

// The timer's bonus display is ended by its animation's event, and the
// content ships no timer animation yet: while the map's renovation plays,
// a display that starts is shown for a moment and then ended here, so the
// presentation goes on to its end.
Engine::Routine EndBonusDisplayWithoutAnimation(Engine::Ref<BusinessTimer> timer,
                                                Engine::Ref<GameMapScreen> map) {
    constexpr double kShownSeconds = 1.5;
    double shownFor = 0;
    while (map.Get() != nullptr && map.Get()->businessSparkleSequenceActive()) {
        BusinessTimer* shown = timer.Get();
        if (shown == nullptr)
            co_return;
        const Engine::Animator* animator = shown->animator();
        const bool animated = animator != nullptr && animator->runtimeAnimatorController != nullptr &&
                              animator->node()->activeInHierarchy();
        if (shown->permanentDisplayDone || animated) {
            shownFor = 0;
        } else if ((shownFor += Engine::Time::deltaTime()) >= kShownSeconds) {
            shown->FinishPermanentDisplay();
            shownFor = 0;
        }
        co_yield nullptr;
    }
}

// The renovation and character screens read the running player service (all
// the player's ports), the design data and these screens; a renovation of a
// business on the map plays there.
void InstallScreenServices(GameScreenManager& manager) {
    Engine::Wiring::Installer installing("boot: InstallScreenServices (MainScreens)");
    ScreenServices::Install([screens = Engine::Ref<GameScreenManager>(&manager)] {
        ScreenServices services;
        UserDataService* player = UserDataService::instance();
        services.wallet = player;
        services.cards = player;
        services.content = player;
        services.player = player;
        services.seasons = player;
        services.costs = player;
        services.businesses = player;
        services.collection = player;
        services.repeaters = player;
        services.userData = player;
        services.gameScreens = screens.Get();
        // The badge flags live on the services' node once it runs.
        const ServiceManager* running = RunningServices();
        services.badges = running != nullptr && running->node() != nullptr
                              ? running->node()->GetComponent<GameBadgeNotificationService>()
                              : nullptr;
        services.screens = services.gameScreens;
        services.data = GameData();
        services.core = services.data != nullptr ? services.data->coreConfigurationData() : nullptr;
        services.texts = services.data != nullptr ? services.data->uiLocalizationSettings() : nullptr;
        return services;
    });
    // The renovation panel's stats button lists the business's bonuses.
    BusinessUpgradePanelItem::statsListing() =
        [screens = Engine::Ref<GameScreenManager>(&manager)](const std::shared_ptr<Business>& business) {
            using Features::Screens::CharacterScreen::BonusListingDialog;
            GameScreenManager* shown = screens.Get();
            if (shown == nullptr || !business)
                return;
            shown->ShowDialogAsync(BonusListingDialog::DIALOG_NAME, true, false,
                                   [business](Engine::Component* component) {
                                       if (auto* dialog = dynamic_cast<BonusListingDialog*>(component))
                                           dialog->Setup(business);
                                   });
        };
    BusinessUpgradeScreen::hooks().presentOnMap =
        [screens = Engine::Ref<GameScreenManager>(&manager)](const std::shared_ptr<Business>& business) {
            GameScreenManager* shown = screens.Get();
            if (shown == nullptr || !business)
                return;
            shown->ShowScreen(ScreenID::Map);
            auto* map = dynamic_cast<GameMapScreen*>(shown->ExistingScreen(ScreenID::Map));
            if (map == nullptr)
                return;
            // The panel shows the payout before the renovation until its
            // presentation shows the new one.
            BusinessTimer* timer = nullptr;
            if (MapPanelItem* panel = map->GetMapPanel(business->businessData()))
                if ((timer = panel->timer.Get()) != nullptr)
                    timer->payoutDisplayOverride = business->GetPreviousCardUpgradeLevelPayout();
            map->ShowBusinessUpgrade(*business);
            if (timer != nullptr)
                shown->StartRoutine(EndBonusDisplayWithoutAnimation(Engine::Ref<BusinessTimer>(timer),
                                                                    Engine::Ref<GameMapScreen>(map)));
        };
}

// Waits for the manager's screen blueprints, then opens the map as the home
// screen, under the screen container so the HUD and the dialogs draw over it.
Engine::Routine OpenMap(Engine::Ref<GameScreenManager> owner, Engine::Ref<Engine::Node> container) {
    while (owner.Get() != nullptr && !owner.Get()->isInitialized())
        co_yield nullptr;
    GameScreenManager* manager = owner.Get();
    if (manager == nullptr)
        co_return;
    HudManager* hud = manager->node()->GetComponentInChildren<HudManager>();
    if (hud != nullptr) {
        // The HUD's add buttons open the store at the section of their currency.
        hud->hooks.scrollStoreTo = [owner](UserDataCurrency currency) {
            GameScreenManager* screens = owner.Get();
            auto* store = screens != nullptr
                              ? dynamic_cast<StoreScreen*>(screens->GetScreenFromScreenID(ScreenID::Store))
                              : nullptr;
            if (store == nullptr)
                return;
            if (currency == UserDataCurrency::ZoltCoins)
                store->StartScrollToZoltCoinsRoutine();
            else if (currency == UserDataCurrency::Liquor)
                store->StartRoutine(store->ScrollToLiquorSection());
            else
                store->ScrollToTrunkList(CrateType::None, 0.1f);
        };
        hud->Initialize();
    }
    const MapServices services = MapServicesOf(*manager, hud);
    // The badge flags follow the player's data from the bootstrap on, after the HUD.
    if (GameBadgeNotificationService* badges = services.badges.Get())
        badges->Setup();
    // An unlock from shards spends them: their entry is no longer new.
    ShardUtilities::services().resetNewShardFlag = [badges = services.badges](Shard& shard) {
        if (GameBadgeNotificationService* service = badges.Get())
            service->ResetNewShardFlag(&shard);
    };
    // The map gets the running services before its first entry.
    if (auto* made = dynamic_cast<GameMapScreen*>(manager->GetScreen(ScreenID::Map)))
        made->SetUp(services);
    manager->ShowScreen(ScreenID::Map);
    ScreenBase* map = manager->ExistingScreen(ScreenID::Map);
    if (map == nullptr) {
        Engine::Log(Engine::LogType::Error, "[MainScreens] the map screen could not be made");
        co_return;
    }
    if (Engine::Node* screens = container.Get())
        map->node()->SetParent(screens);
    if (auto* shown = dynamic_cast<GameMapScreen*>(map))
        GiveEffectControllers(*shown);
    Engine::Log(Engine::LogType::Log, "[MainScreens] map shown");
}

}  // namespace

GameScreenManager* BuildMainScreens() {
    // Every module's types and dialogs (done once, at the program's start; a
    // test that builds the screens alone gets them here).
    SetUpModules();
    BootGoals::InstallDialogGame();
    BootSeason::InstallDialogGame();
    InstallUiHooks();
    Engine::Node* root = Stretched("Screens", nullptr);
    // Built inactive: the manager's Awake sees its containers set.
    root->SetActive(false);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->scaleMode = Engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    canvas->sortingOrder = 10;
    root->AddComponent<Engine::GraphicRaycaster>();
    Stretched("ScreenContainer", root);
    BuildHud(root);
    Engine::Node* overlay = Stretched("Overlay", root);
    auto* dim = overlay->AddComponent<Engine::Image>();
    dim->color = {0, 0, 0, 0.6f};
    overlay->SetActive(false);
    Engine::Node* dialogs = Stretched("DialogContainer", root);
    Engine::Node* effects = Stretched("EffectsContainer", root);
    Engine::Node* blocker = Stretched("TapBlocker", root);
    blocker->AddComponent<Engine::Image>()->color = {0, 0, 0, 0};
    blocker->SetActive(false);
    auto* manager = root->AddComponent<GameScreenManager>();
    manager->_dialogContainer = dialogs;
    manager->_effectsContainer = effects;
    manager->_tapBlocker = blocker;
    manager->_overlay = dim;
    manager->_spinner = {"Prefabs/Spinner.asset", "prefabs"};
    manager->_mapScreenBlueprint = {"Prefabs/Map/MapScreen.asset", "prefabs"};
    manager->_businessUpgradeScreenBlueprint = {"Prefabs/Screens/BusinessUpgradeScreen.asset", "prefabs"};
    manager->_characterScreenBlueprint = {"Prefabs/Screens/CharacterScreen.asset", "prefabs"};
    manager->_swagScreenBlueprint = {"Prefabs/Screens/SwagScreen.asset", "prefabs"};
    manager->_storeScreenBlueprint = {"Prefabs/Screens/StoreScreen.asset", "prefabs"};
    manager->_seasonPassScreenBlueprint = {"Prefabs/Screens/SeasonPassScreen.asset", "prefabs"};
    HideUnbuiltScreenButtons(*manager);
    // The character that walks between the automated businesses.
    auto* traveller = Engine::Node::Create("AutomatedBusinessTraveller", root)
                          ->AddComponent<MapAutomatedBusinessTraveller>();
    traveller->_timingArray = {6, 5, 4, 3, 3, 3, 3};
    root->SetActive(true);
    traveller->Initialize(traveller->node(), nullptr);
    return manager;
}

void StartMainScreens(GameController& controller) {
    GameScreenManager* manager = GameScreenManager::instance();
    if (manager == nullptr)  // a host without screens (the boot's tests)
        return;
    const std::shared_ptr<UserData> data = controller.user ? controller.user->userData() : nullptr;
    // Shard unlocks: their reveal over these screens, and the offer when enough shards arrive.
    MapCharacterReveals::Install(*manager);
    // A shard unlock's leftover cards are granted through the one reward service.
    ShardUtilities::services().grants = std::make_shared<GameRewardGrants>(
        GameRewardGrants::Books{.wallet = [] { return ScreenServices::Current().wallet; },
                                .cards = [] { return ScreenServices::Current().cards; },
                                .user = [] { return UserData::current(); }});
    // The map's repeater and the season's trades.
    BootSeason::InstallMapHooks();
    BootSeason::Start();
    // The map's unlock and level scenes, and the tutorial dim.
    BootStory::Install(*manager);
    // The share buttons' service, its flash over the dialogs.
    BootSharing::Install(*manager, GameData);
    auto& shardOffers = Engine::Wired<std::unique_ptr<ShardController>, struct ShardOffers>("boot");
    shardOffers.reset();
    if (data)
        shardOffers = std::make_unique<ShardController>(data);
    // After the offers listen: a new player is offered the gift's unlock once the map is free.
    BootSeason::GiveStartingShards();
    MapCharacterReveals::QueueStartUpConversions();
    GameAudioController& audio = GameAudioController::shared();
    if (data) {
        auto& settings = CurrentSoundSettings();
        audio.Reset();
        settings = std::make_unique<PlayerSoundSettings>(data);
        audio.Setup(settings.get());
    }
    Engine::Ref<GameController> owner(&controller);
    // The help dialog's support link is this controller's.
    HelpDialog::Hooks help;
    help.supportUrl = [owner] {
        GameController* c = owner.Get();
        return c != nullptr ? c->GetZenDeskUrl() : std::string();
    };
    HelpDialog::SetHooks(std::move(help));
    // The settings' delete entry shows only when these screens can open the deletion dialog.
    SettingsDialog::accountDeletionAvailable() = [screens = Engine::Ref<GameScreenManager>(manager)] {
        const GameScreenManager* shown = screens.Get();
        return shown != nullptr && shown->dialogReferences &&
               shown->dialogReferences("DeleteAccDialog") != nullptr;
    };
    ScreenHooks& hooks = manager->hooks;
    hooks.welcomeBackDialogActive = [welcomeBack = controller.welcomeBack] {
        const Services::GameWelcomeBackService* service = welcomeBack.Get();
        return service != nullptr && service->IsDialogActive();
    };
    hooks.introSequenceActive = [owner] {
        const GameController* c = owner.Get();
        return c != nullptr && c->introSequenceActive();
    };
    hooks.sequenceActive = [] {
        const SequenceService* sequences = Sequences();
        return sequences != nullptr && sequences->isSequenceActive();
    };
    hooks.recordLastScreen = [data](ScreenID id) {
        if (data)
            data->SetLastScreenID(int32_t(id));
    };
    // The map's reward tracker holds the gates while its progress animation runs.
    hooks.rewardTrackerAnimating = hooks.rewardTrackerProgressRunning = [] {
        const GameMapScreen* map = GameMapScreen::instance();
        return map != nullptr && map->isRewardTrackerAnimating();
    };
    // The event's dialogs are the classes the map configuration lists: an event load waits only on
    // the others. Its loading dialog is up while the worlds switch.
    hooks.isEventDialogType = [](const DialogBase& dialog) {
        const DataManager* data = GameData();
        const MapConfigurationData* map =
            data != nullptr ? data->permanentMapConfigurationData.get() : nullptr;
        return map != nullptr &&
               map->IsEventDialogType(Moorfield::Core::TypeRegistry::Find(std::type_index(typeid(dialog))));
    };
    hooks.isEventLoadingDialog = [](const DialogBase& dialog) {
        return dynamic_cast<const EventLoadingDialog*>(&dialog) != nullptr;
    };
    // The content has no music loop yet: every screen plays none.
    hooks.gameMusicLoop = [] { return std::shared_ptr<Engine::AudioClip>(); };
    InstallScreenServices(*manager);
    // Rewards earned on the map fly to the HUD through the loot queue.
    LootStartUp::Install(*manager, GameData);
    // The backend's credits open their dialog through the sequence queue.
    CreditStartUp::Install(*manager, {[owner] {
                                          GameController* c = owner.Get();
                                          return c != nullptr ? c->user : nullptr;
                                      },
                                      GameData, controller.creditSequences});
    // The goal service's held-back checks and its cash-goal notification.
    manager->StartRoutine(BootGoals::TickGoals());
    manager->StartRoutine(manager->Initialize());
    Engine::Node* container = manager->node()->FindChild("ScreenContainer");
    manager->StartRoutine(
        OpenMap(Engine::Ref<GameScreenManager>(manager), Engine::Ref<Engine::Node>(container)));
}

void InstallUiHooks() {
    Engine::Wiring::Installer installing("boot: InstallUiHooks (MainScreens)");
    static const bool once = [] {
        ExitConfirmDialog::quitGame() = [] { BaseGameController::QuitGame(); };
        ServerSyncChecker::SetErrorDialog(&DialogUtility::ShowMessageDialog);
        LinkOpener::SetDeepLinkSchemes({"moorfield"});
        auto& timers = Features::Widgets::TimerWidget::hooks();
        timers.finishedText = [] {
            const DataManager* data = GameData();
            const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
            return texts ? texts->Get(BootTexts::seasonPassTimerFinishedText).GetLocalized() : std::string();
        };
        timers.isUsingUtc = [] {
            const UnixTimerService* clock = GameClock();
            return clock != nullptr && clock->isUsingUtc();
        };
        timers.subscribeClockSwitch = [](std::function<void(bool)> onSwitch) {
            UnixTimerService* clock = GameClock();
            if (clock == nullptr)
                return Engine::Subscription();
            return clock->OnTimeServiceChanged.Subscribe(
                [onSwitch = std::move(onSwitch)](const void*, bool utc) { onSwitch(utc); });
        };
        // The map shows the current season's businesses, in the season's order.
        GameMapScreen::hooks().activeBusinesses = [] {
            SeasonService* seasons = SeasonService::instance();
            const std::shared_ptr<SeasonData> season = seasons ? seasons->currentSeasonData() : nullptr;
            return season ? season->activeBusinessDatas() : std::vector<std::shared_ptr<BusinessData>>();
        };
        // The renovation screen lists the map's businesses as the season's.
        BusinessUpgradeScreen::hooks().activeBusinesses = GameMapScreen::hooks().activeBusinesses;
        return true;
    }();
    (void)once;
}
