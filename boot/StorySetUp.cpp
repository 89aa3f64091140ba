#include "boot/StorySetUp.h"

#include <algorithm>
#include <memory>

#include "analytics/ports/Telvar.h"
#include "analytics/telvar/GameTelvarEvents.h"
#include "boot/BaseGameController.h"
#include "characters/ShardUtilities.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UpgradeableType.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "engine/Documents.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Selectable.h"
#include "goals/records/SeasonData.h"
#include "map/CurrencyBars.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "map/MapPanelItem.h"
#include "map/ScreenButton.h"
#include "map/ScrollLink.h"
#include "player/records/UserData.h"
#include "story/PlotPointDialog.h"
#include "story/ports/TutorialTargets.h"
#include "story/scenes/StoryScenes.h"
#include "story/steps/SceneSteps.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"
#include "story/tutorial/StoryTutorialDim.h"
#include "ui/GameScreenManager.h"

namespace BootStory {

namespace {

using Moorfield::Hollowmere::Features::PlotPoints::Actions::Dialogue;
using Moorfield::Hollowmere::Features::PlotPoints::Actions::DialogueViewed;

std::unique_ptr<StoryScenes>& Installed() {
    static std::unique_ptr<StoryScenes> scenes;
    return scenes;
}

// The screens the story was installed over.
Engine::Ref<GameScreenManager>& Screens() {
    static Engine::Ref<GameScreenManager> screens;
    return screens;
}

const CoreConfigurationData* Core() {
    const DataManager* data = ShardUtilities::services().Data();
    return data ? data->coreConfigurationData() : nullptr;
}

double SceneSetupInputDelay() {
    const CoreConfigurationData* core = Core();
    return core ? core->sceneSetupInputDelay() : 0;
}

HudManager* Hud() {
    const GameScreenManager* screens = Screens().Get();
    return screens ? screens->node()->GetComponentInChildren<HudManager>() : nullptr;
}

GameMapScreen* Map() {
    const GameScreenManager* screens = Screens().Get();
    return screens ? dynamic_cast<GameMapScreen*>(screens->mapScreen()) : nullptr;
}

// A blueprint the core configuration names; null when it names none.
using BlueprintOf =
    const Moorfield::Services::AssetManagement::AssetReferenceBlueprint* (CoreConfigurationData::*)() const;
std::shared_ptr<Engine::Blueprint> CoreBlueprint(BlueprintOf member) {
    const CoreConfigurationData* core = Core();
    const auto* reference = core ? (core->*member)() : nullptr;
    if (reference == nullptr || reference->path().empty())
        return nullptr;
    return Moorfield::Services::AssetManagement::LoadedAsset(*reference);
}

template <class T>
Engine::Node* NodeOf(const Engine::ComponentReference<T>& reference) {
    const T* component = reference.Get();
    return component ? component->node() : nullptr;
}

Engine::Node* Effects() {
    if (const HudManager* hud = Hud())
        if (Engine::Node* effects = hud->effectsContainer.Get())
            return effects;
    const GameScreenManager* screens = Screens().Get();
    return screens ? screens->_effectsContainer.Get() : nullptr;
}

// The tutorial's targets in the HUD, on the map and among the player's businesses.
class GameTutorialTargets final : public TutorialTargets {
public:
    Engine::Node* BottomHudButton(HudButton button) override {
        const HudManager* hud = Hud();
        if (hud == nullptr)
            return nullptr;
        switch (button) {
            case HudButton::BusinessScreen:
                return NodeOf(hud->businessScreenButton);
            case HudButton::CharacterScreen:
                return NodeOf(hud->characterScreenButton);
            case HudButton::StoreScreen:
                return NodeOf(hud->storeScreenButton);
        }
        return nullptr;
    }
    Engine::Node* CurrencyBarNode(CurrencyBar bar) override {
        const HudManager* hud = Hud();
        if (hud == nullptr)
            return nullptr;
        switch (bar) {
            case CurrencyBar::Cash:
                return NodeOf(hud->cashBar);
            case CurrencyBar::Liquor:
                return NodeOf(hud->liquorBar);
            case CurrencyBar::ZoltCoins:
                return NodeOf(hud->zoltCoinBar);
        }
        return nullptr;
    }
    Engine::Node* MapPanelButton(const BusinessData& business, MapButton button) override {
        const GameMapScreen* map = Map();
        const MapPanelItem* panel = map ? map->GetMapPanel(&business) : nullptr;
        if (panel == nullptr)
            return nullptr;
        Engine::Node* node = nullptr;
        switch (button) {
            case MapButton::AddCustomer:
                node = panel->upgradeButton() ? panel->upgradeButton()->node() : nullptr;
                break;
            case MapButton::BuyBusiness:
                node = NodeOf(panel->buyButton);
                break;
            case MapButton::AutomateBusiness:
                node = NodeOf(panel->autoCollectBuyButton);
                break;
            case MapButton::CollectBubble:
                node = panel->collectButton.Get();
                // While a scene plays the panel shows its collect bubble only
                // as a tutorial button: it counts as one from the moment a
                // step looks for it, and shows once cash waits.
                if (node != nullptr)
                    AddPlotPointButton(node);
                break;
        }
        // Only a control the player can see counts.
        return node != nullptr && node->activeInHierarchy() ? node : nullptr;
    }
    bool ScrollToBusiness(const BusinessData& business, std::function<void()> done) override {
        GameMapScreen* map = Map();
        if (map == nullptr || map->GetMapPanel(&business) == nullptr)
            return false;
        map->ScrollToBusiness(&business, std::move(done));
        return true;
    }
    void AddPlotPointButton(Engine::Node* button) override {
        if (GameMapScreen* map = Map()) {
            auto& buttons = map->activePlotPointButtons;
            if (std::find(buttons.begin(), buttons.end(), button) == buttons.end())
                buttons.push_back(button);
        }
    }
    Engine::Node* EffectsContainer() override { return Effects(); }
    Business* PlayerBusiness(const BusinessData& business) override {
        const std::shared_ptr<UserData> user = UserData::current();
        if (!user)
            return nullptr;
        const auto item = user->GetUpgradeableFromData(UpgradeableType::Business, &business);
        return dynamic_cast<Business*>(item.get());
    }
};

GameTutorialTargets& Targets() {
    static GameTutorialTargets targets;
    return targets;
}

StoryTutorialDim& Dim() {
    static StoryTutorialDim dim;
    return dim;
}

void InstallDimHooks() {
    DimScreen::Hooks hooks;
    hooks.effectsContainer = Effects;
    hooks.blueprint = [] { return CoreBlueprint(&CoreConfigurationData::dimScreenAssetReference); };
    // A lifted map element follows its placeholder while the map scrolls.
    hooks.lifted = [](Engine::Node* element, Engine::Node* duplicate) {
        if (auto* link = element->GetComponent<ScrollLink>())
            link->SetLinkedObject(duplicate);
    };
    hooks.putBack = [](Engine::Node* element) {
        if (auto* link = element->GetComponent<ScrollLink>())
            link->SetLinkedObject(nullptr);
        if (GameMapScreen* map = Map()) {
            auto& buttons = map->activePlotPointButtons;
            buttons.erase(std::remove(buttons.begin(), buttons.end(), element), buttons.end());
        }
    };
    DimScreen::SetHooks(std::move(hooks));
    FloatingFinger::Hooks finger;
    finger.effectsContainer = Effects;
    finger.blueprint = [] { return CoreBlueprint(&CoreConfigurationData::floatingFingerAssetReference); };
    FloatingFinger::SetHooks(std::move(finger));
}

}  // namespace

void Install(GameScreenManager& screens) {
    Screens() = &screens;
    InstallDimHooks();
    TutorialDim::SetInstance(&Dim());
    PlotPointDialog::SetSaveBlockHooks({[] {
                                            const auto settings = BaseGameController::currentSettings();
                                            return settings && settings->blockSaving.load();
                                        },
                                        [](bool blocked) {
                                            if (const auto settings = BaseGameController::currentSettings())
                                                settings->blockSaving = blocked;
                                        }});
    Dialogue::SetDialogueViewedHook([](const DialogueViewed& viewed) {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::PlotPointDialogViewedEvent(
                viewed.plotPointName, viewed.plotPointNumber, viewed.dialogScreenNumber,
                viewed.totalDialogScreens, viewed.durationSeconds));
    });
    std::unique_ptr<StoryScenes>& scenes = Installed();
    if (!scenes) {
        StoryScenes::Settings settings;
        settings.sceneSetupInputDelay = SceneSetupInputDelay;
        // The runners sit with the dialogs, above the screens.
        settings.container = [] {
            const GameScreenManager* screens = Screens().Get();
            return screens ? screens->_dialogContainer.Get() : nullptr;
        };
        settings.targets = &Targets();
        scenes = std::make_unique<StoryScenes>(std::move(settings));
    }
    PlotPointScenes::SetInstance(scenes.get());
}

void Reset() {
    if (StoryScenes* scenes = Installed().get())
        scenes->Stop();
    if (DimScreen* dim = DimScreen::GetDimScreen())
        dim->removeDim();
    FloatingFinger::Hide();
    PlotPointDialog::ResetStatics();
}

StoryScenes* Scenes() {
    return Installed().get();
}

namespace {
bool seasonIntrosEnabled = true;
}  // namespace

void SetSeasonIntrosEnabled(bool enabled) {
    seasonIntrosEnabled = enabled;
}

bool PlaySeasonIntro(const std::shared_ptr<SeasonData>& season, std::function<void()> onComplete) {
    StoryScenes* scenes = Installed().get();
    if (!seasonIntrosEnabled || scenes == nullptr || !season || !season->hasIntroPlotPoint())
        return false;
    std::shared_ptr<PlotPointSequenceData> scene =
        Moorfield::Services::AssetManagement::LoadedAsset(season->introPlotPointSequenceDataAssetReference());
    if (!scene) {
        Engine::Log(Engine::LogType::Error, "[Story] the intro scene of " + season->name + " does not load");
        return false;
    }
    Engine::Log(Engine::LogType::Log, "[Story] playing " + scene->name);
    scenes->Play(std::move(scene), [season, onComplete = std::move(onComplete)] {
        season->UnloadIntroSequence();
        if (onComplete)
            onComplete();
    });
    return true;
}

}  // namespace BootStory
