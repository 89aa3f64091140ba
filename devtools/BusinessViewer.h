#pragma once
// The business viewer: an art preview of one business in a scene of its own.
// The scene's canvas holds mock map panels (ordinary and fence panels), a copy
// of the renovation screen and of the off-season upgrade dialog; the artist
// steps the building through its renovation levels, watches the renovation
// animation and switches the panels' UI elements on and off with the scene's
// buttons, which call the public operations below.
//
// `BusinessViewer` is the scene's controller (one a scene, `Instance`); each
// mock map panel carries a `MapPanelBusinessPreviewDisplayController`, which
// subscribes to the viewer at its start when its kind (fence or ordinary)
// is the one the viewer previews. Only subscribed panels take part.
//
// The viewer loads the asset manager when it is not ready yet (a scene
// opened inside the running game finds it ready), then reads the business
// data lists, finds its containers by name, and puts a copy of the building
// into the renovation screen and the off-season dialog. A missing scene
// object leaves the preview unloaded, with a logged error.
//
// Development builds open the scene from the console; nothing else does.
//
// Threading: main thread.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"

class AutomatedBusinessTraveller;
class BusinessData;

namespace Moorfield::Utilities::DebugErrors {

class MapPanelBusinessPreviewDisplayController;

class BusinessViewer final : public Engine::SerializableComponent {
public:
    static constexpr const char* BUSINESS_UPGRADE_KEY = "Business Upgrade";
    static constexpr const char* OFFSEASON_UPGRADE_KEY = "Off Season Upgrade";
    static constexpr const char* kSceneName = "BusinessViewer";
    // The scene's blueprint in the bundles.
    static constexpr const char* kSceneBlueprint = "BusinessViewerScene";
    static constexpr const char* kError =
        "Something went wrong. You probably need to set up flattened business blueprints for this business!";
    static constexpr int kFrameRate = 50;

    // The panels' UI elements, in this order.
    static const std::array<std::string, 7>& UiKeys();

    // Where the viewer gets its assets. The defaults use the asset manager:
    // `initialize` starts its initialisation (done or error is called once),
    // `businesses` reads the business data lists of the loaded bundles;
    // `traveller` is the scene's automation traveller (none by default: the
    // boot hands the map's in), which steps off a building before it goes.
    struct Sources {
        std::function<void(std::function<void()> done, std::function<void(const std::string&)> error)>
            initialize;
        std::function<std::vector<std::shared_ptr<BusinessData>>()> businesses;
        std::function<AutomatedBusinessTraveller*()> traveller;
    };
    static Sources& sources();
    static Sources DefaultSources();

    // The scene's viewer; null when none.
    static BusinessViewer* Instance();

    // --- set in the scene (or by whoever opens it) ---
    bool _usesTopPanel = false;
    // The business whose building is previewed, by its data's asset name;
    // used when no blueprint is set.
    std::string _businessName;
    // The preview's own business, for content whose businesses have no
    // buildings yet: its data name and the paths of its building and flat
    // buildings in the "prefabs" bundle (none: no preview business).
    std::string _previewBusinessName;
    std::string _previewBuildingPath;
    std::vector<std::string> _previewFlatPaths;
    // The buttons of the scene; each is bound to its operation at start (a
    // button left out is hidden, none is dead).
    Engine::ComponentReference<Engine::Button> _incrementLevelButton, _reInitButton, _toggleUiButton,
        _upgradeScreenButton, _offSeasonDialogButton;
    std::vector<Engine::ComponentReference<Engine::Button>> _uiElementButtons;  // in UiKeys order
    Engine::ComponentReference<Engine::RichText> _statusText;

    bool UsesTopPanel() const { return _usesTopPanel; }
    void SetUsesTopPanel(bool top) { _usesTopPanel = top; }
    const std::shared_ptr<Engine::Blueprint>& BusinessBlueprint() const { return _businessBlueprint; }
    void SetBusinessBlueprint(std::shared_ptr<Engine::Blueprint> blueprint) {
        _businessBlueprint = std::move(blueprint);
    }
    int32_t Level() const { return _level; }
    bool loaded() const { return _loaded; }

    // --- the operations the scene's buttons call ---
    void StartLoad();
    void IncrementLevel() { UpgradeAll(); }
    void UpgradeAll();
    void InitAll();
    void ReInitAll();
    void ToggleAllUI();
    void DisableUIElement(const std::string& key);
    void ToggleBusinessUpgradeScreen();
    void ToggleOffSeasonUpgradeDialog();
    void Subscribe(MapPanelBusinessPreviewDisplayController* controller);
    void Unsubscribe(MapPanelBusinessPreviewDisplayController* controller);
    // The first business of the lists whose building is the previewed one; null when none.
    std::shared_ptr<BusinessData> GetBusinessData() const;

    // --- read by the tests and the scene ---
    Engine::Node* uiBusinessInstance(const std::string& key) const;
    Engine::Node* businessUpgradeScreen() const { return _businessUpgradeScreen.Get(); }
    Engine::Node* offSeasonUpgradeDialog() const { return _offSeasonUpgradeDialog.Get(); }
    std::vector<MapPanelBusinessPreviewDisplayController*> controllers() const;

    // The state machine a building gets when its blueprint brings none: the
    // three parameters and a one-second renovation bounce.
    static std::shared_ptr<const Engine::AnimatorController> PreviewAnimatorController();
    // The animator of a copy, given the preview's state machine when it has none.
    static Engine::Animator* PreviewAnimator(Engine::Node* copy);
    static void SetUpgradeParameters(Engine::Animator* animator, int32_t level);

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine LoadRoutine();
    // What the asset manager's completion does; false (logged) when a scene object is missing.
    bool CompleteLoad();
    // The preview's own business from its paths; null when it has none.
    std::shared_ptr<BusinessData> MakePreviewBusiness() const;
    void BindButtons();
    void ShowStatus();

    std::shared_ptr<Engine::Blueprint> _businessBlueprint;
    Engine::Ref<Engine::Node> _businessUpgradeScreen, _businessUpgadeScreenContainer, _offSeasonUpgradeDialog,
        _offSeasonUpgradeDialogContainer;
    std::map<std::string, Engine::Ref<Engine::Node>> _uiBusinessInstances;
    std::vector<Engine::Ref<MapPanelBusinessPreviewDisplayController>> _controllers;
    int32_t _level = 0;
    std::vector<std::shared_ptr<BusinessData>> _businessDataList;
    Engine::RoutineHandle _loadRoutine;
    bool _loaded = false;
    bool _destroying = false;
    std::vector<Engine::Subscription> _clicks;
};

class MapPanelBusinessPreviewDisplayController final : public Engine::SerializableComponent {
public:
    static constexpr float ANIMATION_CLIP_LENGTH = 1.0f;
    static constexpr const char* kTopPanelName = "Map Fence Panel";
    static constexpr const char* kBusinessContainer = "Business Container";

    // Which sign the building shows: 1 left, 2 right.
    int32_t _orientation = 1;
    Engine::NodeReference _collectIcon, _automationIcon, _customers, _timerIcon, _signs, _buyButton,
        _characters;

    void Init();
    void ReInit();
    void Upgrade(int32_t level);
    // Flips the UI flag; the elements follow only while the animated building shows.
    void ToggleUI();
    // Flips one element's active state.
    void ToggleUI(const std::string& key);
    // Sets every element.
    void ToggleUI(bool enabled);
    void SetSignOrientation();
    void SetSignOrientation(Engine::Node* copy);

    bool isTopPanel() const;
    bool uiEnabled() const { return _uiEnabled; }
    Engine::Node* uiElement(const std::string& key) const;
    Engine::Node* businessContainer() const { return _businessContainer.Get(); }
    Engine::Node* currentAnimatedBusiness() const { return _currentAnimatedBusiness.Get(); }
    Engine::Node* currentFlatBusiness() const { return _currentFlatBusiness.Get(); }
    Engine::Animator* businessUpgradeAnimator() const { return _businessUpgradeAnimator.Get(); }
    bool upgrading() const { return !_upgradeRoutine.IsDone(); }

    static void RegisterType();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine UpgradeRoutine(int32_t level);
    // The traveller steps off the copy, which then goes.
    void DropCopy(Engine::Ref<Engine::Node>& copy);

    Engine::Ref<Engine::Node> _businessContainer;
    std::map<std::string, Engine::Ref<Engine::Node>> _uiElements;
    bool _uiEnabled = true;
    std::shared_ptr<BusinessData> _businessData;
    Engine::Ref<Engine::Node> _currentAnimatedBusiness, _currentFlatBusiness;
    Engine::Ref<Engine::Animator> _businessUpgradeAnimator;
    Engine::RoutineHandle _upgradeRoutine;
};

}  // namespace Moorfield::Utilities::DebugErrors
