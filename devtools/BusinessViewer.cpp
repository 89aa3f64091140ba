/*
 * Previews one business building in a development scene, on map panels and inside two upgrade
 * dialogs, and steps it through its levels by buttons. The viewer loads the business list, picks a
 * building and places a copy in each dialog; panels of the matching kind subscribe in their Start
 * and are then driven by the viewer's level. Each panel keeps a flat building for rest and an
 * animated one for the upgrade, swapping them in a routine. The viewer's Awake must come before
 * the panels' Start, and loading waits a frame so that panels are subscribed before they are
 * initialised.
 */
#include "devtools/BusinessViewer.h"

#include <algorithm>

#include "assets/AssetManager.h"
#include "assets/records/AssetReferences.h"
#include "core/Debug.h"
#include "data/records/DataLists.h"
#include "economy/records/BusinessData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "map/BusinessSign.h"
#include "map/ports/AutomatedBusinessTraveller.h"

namespace Moorfield::Utilities::DebugErrors {

namespace {

// The one live viewer, set in Awake and cleared in OnDestroy. Panels reach it through Instance()
// and must expect null when the viewer has gone first.
BusinessViewer* gInstance = nullptr;

using Moorfield::Core::Debug;

// Accepts null and skips a node already in the wanted state, so callers can pass the result of a
// look-up directly.
void SetActive(Engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active)
        node->SetActive(active);
}

// The node at a path of child names below `from`; null when a step is missing.
Engine::Node* FindPath(Engine::Node* from, const std::string& path) {
    // For "A/B" the first pass looks up "A" and moves `start` to 2; the second finds no slash,
    // looks up "B" and stops. A null `from` gives null, which lets CompleteLoad pass a screen it
    // has not checked yet.
    Engine::Node* at = from;
    size_t start = 0;
    while (at != nullptr && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string step =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->FindChild(step);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return at;
}

// Visits the root and everything below it, inactive nodes included, with an explicit stack instead
// of recursion. The children are read after the visit, so a visitor must not destroy the node it
// is given.
template <class F>
void ForEachNode(Engine::Node* root, F&& visit) {
    if (root == nullptr)
        return;
    std::vector<Engine::Node*> pending{root};
    while (!pending.empty()) {
        Engine::Node* next = pending.back();
        pending.pop_back();
        visit(next);
        for (Engine::Node* child : next->children())
            pending.push_back(child);
    }
}

// Null when either the building or the parent is missing; callers test the result or pass it to
// helpers that accept null.
Engine::Node* Instantiate(const std::shared_ptr<Engine::Blueprint>& blueprint, Engine::Node* parent) {
    return blueprint && parent ? Engine::Documents::InstantiateClone(*blueprint, parent) : nullptr;
}

// Every footprint of a copy goes: the preview shows the building alone.
void HideFootprints(Engine::Node* copy) {
    ForEachNode(copy, [](Engine::Node* node) {
        if (node->name().find("Footprint") != std::string::npos)
            SetActive(node, false);
    });
}

}  // namespace

// --- viewer ------------------------------------------------------------------------

const std::array<std::string, 7>& BusinessViewer::UiKeys() {
    // The order is a contract: button i of `_uiElementButtons` and entry i of the element array in
    // the panel's Start both belong to key i. A new key needs its place in both.
    static const std::array<std::string, 7> keys = {"Collect", "Automate", "Customers", "Timer",
                                                    "Signs",   "Buy",      "Characters"};
    return keys;
}

// Fills in loading and the business list and leaves `traveller` unset, which is why DropCopy tests
// that function before calling it.
BusinessViewer::Sources BusinessViewer::DefaultSources() {
    Sources sources;
    sources.initialize = [](std::function<void()> done, std::function<void(const std::string&)> error) {
        using Moorfield::Services::AssetManagement::AssetError;
        using Moorfield::Services::AssetManagement::AssetManager;
        AssetManager& assets = AssetManager::Instance();
        // Inside the running game the bundles are loaded already.
        if (assets.isReady()) {
            done();
            return;
        }
        assets.Initialize(
            std::move(done), [error](const AssetError& failure) { error(failure.message); }, "");
    };
    // Entries that are null are left out here. CompleteLoad reads the names of each entry without
    // a test, so a source put in place of this one must leave them out too.
    sources.businesses = [] {
        using Moorfield::Services::AssetManagement::AssetManager;
        std::vector<std::shared_ptr<BusinessData>> all;
        if (auto list = AssetManager::Instance().GetAsset<BusinessAssetReferenceDataList>("BusinessDataList"))
            for (auto& data : list->dataList())
                if (data != nullptr)
                    all.push_back(std::move(data));
        return all;
    };
    return sources;
}

namespace {

struct ViewerSources {
    BusinessViewer::Sources current = BusinessViewer::DefaultSources();
};

}  // namespace

// Returns a reference that can be written to, so a caller can replace single sources. They are
// read at each use, and a replacement made before Start applies to the first load.
BusinessViewer::Sources& BusinessViewer::sources() {
    return Engine::Wired<ViewerSources>("devtools").current;
}

BusinessViewer* BusinessViewer::Instance() {
    return gInstance;
}

// A second viewer removes its own node and leaves the first in charge. The flag stops its Start
// from binding buttons or loading, should that still run before the node is gone.
void BusinessViewer::Awake() {
    if (gInstance != nullptr && gInstance != this) {
        _destroying = true;
        Engine::Node::Destroy(node());
        return;
    }
    gInstance = this;
}

void BusinessViewer::Start() {
    if (_destroying)
        return;
    Engine::Time::SetTargetFrameRate(kFrameRate);
    // Buttons are bound before the load so that the status text already appears; with the business
    // list still empty it reads "No business".
    BindButtons();
    StartLoad();
}

void BusinessViewer::OnDestroy() {
    // A duplicate viewer is destroyed as well, and without this test it would clear the pointer to
    // the first one.
    if (gInstance == this)
        gInstance = nullptr;
    _clicks.clear();
}

// Stops a load still waiting before starting another, so that one routine at a time gets to
// initialise the panels.
void BusinessViewer::StartLoad() {
    if (_loadRoutine && !_loadRoutine.IsDone())
        StopRoutine(_loadRoutine);
    _loadRoutine = StartRoutine(LoadRoutine());
}

// Runs the source's initialisation, waits until CompleteLoad has succeeded and then initialises
// the panels. The flag is shared with the handler rather than kept as a plain local, because the
// handler may be called after this routine has been stopped.
Engine::Routine BusinessViewer::LoadRoutine() {
    // The handlers may come after this viewer has gone: they hold it weakly.
    auto done = std::make_shared<bool>(false);
    Engine::Ref<BusinessViewer> self(this);
    const Sources& from = sources();
    if (from.initialize)
        from.initialize(
            [self, done] {
                if (BusinessViewer* viewer = self.Get())
                    *done = viewer->CompleteLoad();
            },
            [](const std::string& message) { Debug::LogError("[BusinessViewer] " + message); });
    // At least one frame, so that every panel of the scene has started and subscribed.
    do {
        // The body comes before the test because `initialize` may call its handler at once, as it
        // does when the bundles are ready. The flag is then already true, and a plain while loop
        // would skip the frame.
        co_yield nullptr;
    } while (!*done);
    InitAll();
}

// A business of the preview alone, with its building and flat buildings handed in.
class PreviewBusinessData final : public BusinessData {
public:
    // These members are filled by MakePreviewBusiness and returned by the overrides below, so
    // callers use the preview like any other business.
    std::string shownName;
    std::shared_ptr<Engine::Blueprint> building;
    std::vector<std::shared_ptr<Engine::Blueprint>> flats;
    std::string displayName() const override { return shownName; }
    std::shared_ptr<Engine::Blueprint> businessBlueprint() const override { return building; }
    std::vector<std::shared_ptr<Engine::Blueprint>> flatBusinessBlueprints() override { return flats; }
};

std::shared_ptr<BusinessData> BusinessViewer::MakePreviewBusiness() const {
    using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    // Without a name or a building path no preview was asked for, so this returns null quietly. A
    // path that was given but yields no building is logged below.
    if (_previewBusinessName.empty() || _previewBuildingPath.empty())
        return nullptr;
    auto data = std::make_shared<PreviewBusinessData>();
    data->name = _previewBusinessName;
    data->_dataName = _previewBusinessName;
    data->shownName = _previewBusinessName;
    data->building = AssetReferenceBlueprint{_previewBuildingPath, "prefabs"}.asset();
    // Flat buildings are optional, and one that is not loaded is skipped, which moves the later
    // ones up: of A, B and C with B absent, C ends at index 1.
    for (const std::string& path : _previewFlatPaths)
        if (auto flat = AssetReferenceBlueprint{path, "prefabs"}.asset())
            data->flats.push_back(std::move(flat));
    if (data->building == nullptr) {
        Debug::LogError("[BusinessViewer] the preview's building " + _previewBuildingPath + " is not loaded");
        return nullptr;
    }
    return data;
}

// Gathers the businesses, settles on a building, finds the dialogs and then fills them. A missing
// dialog or container returns false, which keeps LoadRoutine waiting; a missing building is
// logged, but the load still completes with empty copies.
bool BusinessViewer::CompleteLoad() {
    _businessDataList =
        sources().businesses ? sources().businesses() : std::vector<std::shared_ptr<BusinessData>>{};
    // Appended last, so that a listed business with the same name or building is found before the
    // preview, since both searches take the first match.
    if (std::shared_ptr<BusinessData> preview = MakePreviewBusiness())
        _businessDataList.push_back(std::move(preview));
    // A building already chosen is kept, so a later load does not resolve the name again. The name
    // may match either the asset name or the data name.
    if (_businessBlueprint == nullptr && !_businessName.empty())
        for (const auto& data : _businessDataList)
            if (data->assetName() == _businessName || data->GetDataName() == _businessName) {
                _businessBlueprint = data->businessBlueprint();
                break;
            }
    if (_businessBlueprint == nullptr)
        Debug::LogError(
            "[BusinessViewer] no building to preview" +
            (_businessName.empty() ? std::string() : " for the business \"" + _businessName + "\""));
    // The canvas of this scene: below the viewer's own root first.
    Engine::Node* canvas = node()->root() ? FindPath(node()->root(), "Canvas") : nullptr;
    if (canvas == nullptr && node()->root() && node()->root()->name() == "Canvas")
        canvas = node()->root();
    if (canvas == nullptr)
        canvas = Engine::Node::Find("Canvas");
    Engine::Node* screen = canvas ? canvas->FindChild("Business Upgrade Screen") : nullptr;
    Engine::Node* screenContainer = FindPath(screen,
                                             "Scroll View/Viewport/Container/Active Business "
                                             "List/BusinessUpgradePanelItem/Icon Backdrop/Container");
    Engine::Node* dialog = canvas ? canvas->FindChild("OffSeasonUpgradeDialog") : nullptr;
    Engine::Node* dialogContainer = dialog ? dialog->FindChild("Business Container") : nullptr;
    // The tests in the message follow the order of the look-ups. A missing canvas makes all the
    // later results null too, so the first null found is the one to report.
    if (canvas == nullptr || screen == nullptr || screenContainer == nullptr || dialog == nullptr ||
        dialogContainer == nullptr) {
        Debug::LogError(std::string("[BusinessViewer] the preview scene has no ") +
                        (canvas == nullptr            ? "\"Canvas\""
                         : screen == nullptr          ? "\"Business Upgrade Screen\""
                         : screenContainer == nullptr ? "container in the renovation screen"
                         : dialog == nullptr          ? "\"OffSeasonUpgradeDialog\""
                                                      : "\"Business Container\" in the off-season dialog"));
        return false;
    }
    // The nodes are stored once all of them have been found, so a load that fails above leaves the
    // earlier nodes and copies as they were.
    _businessUpgradeScreen = screen;
    _businessUpgadeScreenContainer = screenContainer;
    _offSeasonUpgradeDialog = dialog;
    _offSeasonUpgradeDialogContainer = dialogContainer;
    // A second load puts fresh copies in place of the first ones.
    for (auto& [key, copy] : _uiBusinessInstances)
        if (Engine::Node* old = copy.Get())
            Engine::Node::Destroy(old);
    _uiBusinessInstances.clear();
    const std::pair<const char*, Engine::Node*> places[] = {{BUSINESS_UPGRADE_KEY, screenContainer},
                                                            {OFFSEASON_UPGRADE_KEY, dialogContainer}};
    for (const auto& [key, container] : places) {
        Engine::Node* copy = Instantiate(_businessBlueprint, container);
        // Called for its effect: it makes sure the copy has an animator with a controller. This
        // and the next call both accept null, which is what a missing building gives.
        PreviewAnimator(copy);
        HideFootprints(copy);
        _uiBusinessInstances[key] = copy;
    }
    _loaded = true;
    return true;
}

void BusinessViewer::BindButtons() {
    // Drops what an earlier bind stored, so the list holds the subscriptions of one bind.
    _clicks.clear();
    // Handlers hold the viewer weakly: a button may outlive it by a frame.
    Engine::Ref<BusinessViewer> self(this);
    // The helper uses `this` just while BindButtons runs. The handler it stores captures the weak
    // `self` instead and does nothing once the viewer has gone.
    const auto bind = [this, self](const Engine::ComponentReference<Engine::Button>& button,
                                   std::function<void(BusinessViewer&)> action) {
        if (Engine::Button* b = button.Get())
            _clicks.push_back(b->onClick.Subscribe([self, action] {
                if (BusinessViewer* viewer = self.Get())
                    action(*viewer);
            }));
    };
    bind(_incrementLevelButton, [](BusinessViewer& v) { v.IncrementLevel(); });
    bind(_reInitButton, [](BusinessViewer& v) { v.ReInitAll(); });
    bind(_toggleUiButton, [](BusinessViewer& v) { v.ToggleAllUI(); });
    bind(_upgradeScreenButton, [](BusinessViewer& v) { v.ToggleBusinessUpgradeScreen(); });
    bind(_offSeasonDialogButton, [](BusinessViewer& v) { v.ToggleOffSeasonUpgradeDialog(); });
    // Stops at the shorter of the two lists. With nine buttons, 0 to 6 get a key and 7 and 8 are
    // hidden below; with five, the last two keys have no button. Each handler owns a copy of its
    // key.
    for (size_t i = 0; i < _uiElementButtons.size() && i < UiKeys().size(); ++i) {
        const std::string key = UiKeys()[i];
        bind(_uiElementButtons[i], [key](BusinessViewer& v) { v.DisableUIElement(key); });
    }
    // Buttons past the keys have nothing to do: hidden rather than dead.
    for (size_t i = UiKeys().size(); i < _uiElementButtons.size(); ++i)
        if (Engine::Button* b = _uiElementButtons[i].Get())
            SetActive(b->node(), false);
    ShowStatus();
}

void BusinessViewer::ShowStatus() {
    if (Engine::RichText* text = _statusText.Get()) {
        const std::shared_ptr<BusinessData> data = GetBusinessData();
        text->SetText((data ? data->displayName() : std::string("No business")) + "  Level " +
                      std::to_string(_level) + (_usesTopPanel ? "  (fence panels)" : ""));
    }
}

// Returns a separate list of the panels still alive, so that subscribing or unsubscribing during a
// walk does not disturb the walk.
std::vector<MapPanelBusinessPreviewDisplayController*> BusinessViewer::controllers() const {
    std::vector<MapPanelBusinessPreviewDisplayController*> live;
    for (const auto& ref : _controllers)
        if (auto* controller = ref.Get())
            live.push_back(controller);
    return live;
}

void BusinessViewer::Subscribe(MapPanelBusinessPreviewDisplayController* controller) {
    if (controller == nullptr)
        return;
    // A panel already listed is not added again, since it would otherwise receive each level and
    // each toggle twice.
    for (const auto& ref : _controllers)
        if (ref.Get() == controller)
            return;
    _controllers.emplace_back(controller);
}

void BusinessViewer::Unsubscribe(MapPanelBusinessPreviewDisplayController* controller) {
    // Also sweeps out references whose panel has already gone, so dead entries do not pile up.
    std::erase_if(_controllers,
                  [controller](const auto& ref) { return ref.Get() == nullptr || ref.Get() == controller; });
}

std::shared_ptr<BusinessData> BusinessViewer::GetBusinessData() const {
    // No building matches nothing: a business without one is not "the" business.
    if (_businessBlueprint == nullptr)
        return nullptr;
    // Compares buildings by pointer, not by content, so a business must return the same shared
    // object each time it is asked. When two businesses share a building, the first in the list is
    // shown.
    for (const auto& data : _businessDataList)
        if (data != nullptr && data->businessBlueprint() == _businessBlueprint)
            return data;
    return nullptr;
}

Engine::Node* BusinessViewer::uiBusinessInstance(const std::string& key) const {
    // Null has two causes: no copy was ever placed under the key, or the copy has since been
    // destroyed.
    const auto found = _uiBusinessInstances.find(key);
    return found == _uiBusinessInstances.end() ? nullptr : found->second.Get();
}

void BusinessViewer::InitAll() {
    // A panel's Init may destroy what the list holds: walk a copy of live ones.
    for (MapPanelBusinessPreviewDisplayController* controller : controllers())
        controller->Init();
    ShowStatus();
}

void BusinessViewer::UpgradeAll() {
    // Stays at the largest value, because adding one to it would be undefined for a signed
    // integer. The level rises before the panels are told, so the first press after a reset
    // upgrades to level 1.
    if (_level < INT32_MAX)
        ++_level;
    for (MapPanelBusinessPreviewDisplayController* controller : controllers())
        controller->Upgrade(_level);
    // Only a copy whose dialog is open plays the upgrade. A closed one receives the current level
    // from the toggle methods when its dialog is next opened.
    for (const char* key : {BUSINESS_UPGRADE_KEY, OFFSEASON_UPGRADE_KEY})
        if (Engine::Node* copy = uiBusinessInstance(key); copy != nullptr && copy->activeInHierarchy())
            SetUpgradeParameters(PreviewAnimator(copy), _level);
    ShowStatus();
}

// The level is cleared first so that the status text at the end shows it. Panels rebuild their
// buildings, while the dialog copies stay and just have their animator's level set back.
void BusinessViewer::ReInitAll() {
    _level = 0;
    for (MapPanelBusinessPreviewDisplayController* controller : controllers())
        controller->ReInit();
    for (const char* key : {BUSINESS_UPGRADE_KEY, OFFSEASON_UPGRADE_KEY})
        if (Engine::Animator* animator = PreviewAnimator(uiBusinessInstance(key)))
            animator->SetInteger("Level", 0);
    ShowStatus();
}

void BusinessViewer::ToggleAllUI() {
    for (MapPanelBusinessPreviewDisplayController* controller : controllers())
        controller->ToggleUI();
}

// Flips the element on each subscribed panel, so a second press on the same button brings it back.
void BusinessViewer::DisableUIElement(const std::string& key) {
    for (MapPanelBusinessPreviewDisplayController* controller : controllers())
        controller->ToggleUI(key);
}

// Flips this screen and forces the other dialog shut, so the two are not open together. The level
// is passed on afterwards, because presses made while the screen was closed did not reach its
// copy.
void BusinessViewer::ToggleBusinessUpgradeScreen() {
    if (Engine::Node* screen = _businessUpgradeScreen.Get())
        screen->SetActive(!screen->activeSelf());
    SetActive(_offSeasonUpgradeDialog.Get(), false);
    if (Engine::Animator* animator = PreviewAnimator(uiBusinessInstance(BUSINESS_UPGRADE_KEY)))
        animator->SetInteger("Level", _level);
}

// The mirror of ToggleBusinessUpgradeScreen, and a change to one usually belongs in the other.
void BusinessViewer::ToggleOffSeasonUpgradeDialog() {
    if (Engine::Node* dialog = _offSeasonUpgradeDialog.Get())
        dialog->SetActive(!dialog->activeSelf());
    SetActive(_businessUpgradeScreen.Get(), false);
    if (Engine::Animator* animator = PreviewAnimator(uiBusinessInstance(OFFSEASON_UPGRADE_KEY)))
        animator->SetInteger("Level", _level);
}

// Builds one small controller on first use and shares it among the copies that have none of their
// own. It rests in Idle and moves to Upgrade when IsUpgrade is true. "Level" and "CanShowUpgrade"
// drive no transition here, but they are declared because SetUpgradeParameters sets them on
// whichever controller is present.
std::shared_ptr<const Engine::AnimatorController> BusinessViewer::PreviewAnimatorController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        auto made = std::make_shared<Engine::AnimatorController>();
        made->name = "BusinessPreview";
        using P = Engine::AnimatorParameter;
        for (const char* name : {"CanShowUpgrade", "IsUpgrade"}) {
            P parameter;
            parameter.name = name;
            parameter.type = P::Type::Bool;
            made->parameters.push_back(parameter);
        }
        P level;
        level.name = "Level";
        level.type = P::Type::Int;
        made->parameters.push_back(level);
        made->animationClips.emplace_back("Idle", 1.0f);
        made->animationClips.back().loop = true;
        Engine::AnimationClip bounce("Upgrade",
                                     MapPanelBusinessPreviewDisplayController::ANIMATION_CLIP_LENGTH);
        // Both axes get the same curve, so the building keeps its proportions: it grows to 1.2,
        // dips to 0.92 and ends at 1, the size it started from.
        for (const char* property : {"localScale.x", "localScale.y"}) {
            Engine::AnimationCurveBinding binding;
            binding.property = property;
            binding.curve =
                Engine::AnimationCurve({Engine::Keyframe(0, 1), Engine::Keyframe(0.25f, 1.2f),
                                        Engine::Keyframe(0.6f, 0.92f), Engine::Keyframe(1.0f, 1)});
            bounce.curves.push_back(binding);
        }
        made->animationClips.push_back(bounce);
        Engine::AnimatorState idle;
        idle.name = "Idle";
        idle.clip = "Idle";
        Engine::AnimatorState upgrade;
        upgrade.name = "Upgrade";
        upgrade.clip = "Upgrade";
        made->states = {idle, upgrade};
        made->defaultState = "Idle";
        Engine::AnimatorTransition start;
        start.from = "Idle";
        start.to = "Upgrade";
        Engine::AnimatorCondition isUpgrade;
        isUpgrade.parameter = "IsUpgrade";
        isUpgrade.mode = Engine::AnimatorCondition::Mode::If;
        start.conditions.push_back(isUpgrade);
        Engine::AnimatorTransition back;
        back.from = "Upgrade";
        back.to = "Idle";
        // Leaves Upgrade after one full pass of the clip, with no condition. If IsUpgrade is still
        // true in Idle, the upgrade starts again, hence the reset in UpgradeRoutine.
        back.hasExitTime = true;
        back.exitTime = 1;
        made->transitions = {start, back};
        return std::shared_ptr<const Engine::AnimatorController>(std::move(made));
    }();
    return controller;
}

// Finds the copy's animator or adds one to its top node, then supplies the shared controller only
// where none is set, so a building with its own animation keeps it. Repeated calls change nothing
// further, and null gives null.
Engine::Animator* BusinessViewer::PreviewAnimator(Engine::Node* copy) {
    Engine::Animator* animator = copy ? copy->GetComponentInChildren<Engine::Animator>() : nullptr;
    if (copy != nullptr && animator == nullptr)
        animator = copy->AddComponent<Engine::Animator>();
    if (animator != nullptr && animator->runtimeAnimatorController == nullptr)
        animator->runtimeAnimatorController = PreviewAnimatorController();
    return animator;
}

void BusinessViewer::SetUpgradeParameters(Engine::Animator* animator, int32_t level) {
    if (animator == nullptr)
        return;
    // False for level 1 alone; level 2 and above give true.
    animator->SetBool("CanShowUpgrade", level != 1);
    animator->SetBool("IsUpgrade", true);
    animator->SetInteger("Level", level);
}

// The panel's type is registered from here as well, so registering the viewer is enough for a
// scene that holds both.
void BusinessViewer::RegisterType() {
    static const bool once = [] {
        Engine::RegisterDocumentTypes();
        MapPanelBusinessPreviewDisplayController::RegisterType();
        using Engine::Fields;
        using V = BusinessViewer;
        Fields::Register<V, Engine::SerializableComponent>(
            "BusinessViewer",
            {Fields::Field("_usesTopPanel", &V::_usesTopPanel, false),
             Fields::Field("_businessName", &V::_businessName, std::string()),
             Fields::Field("_previewBusinessName", &V::_previewBusinessName, std::string()),
             Fields::Field("_previewBuildingPath", &V::_previewBuildingPath, std::string()),
             Fields::Field("_previewFlatPaths", &V::_previewFlatPaths, std::vector<std::string>()),
             Fields::Field("_incrementLevelButton", &V::_incrementLevelButton),
             Fields::Field("_reInitButton", &V::_reInitButton),
             Fields::Field("_toggleUiButton", &V::_toggleUiButton),
             Fields::Field("_upgradeScreenButton", &V::_upgradeScreenButton),
             Fields::Field("_offSeasonDialogButton", &V::_offSeasonDialogButton),
             Fields::Field("_uiElementButtons", &V::_uiElementButtons),
             Fields::Field("_statusText", &V::_statusText)});
        return true;
    }();
    (void)once;
}

// --- preview panel -----------------------------------------------------------------

bool MapPanelBusinessPreviewDisplayController::isTopPanel() const {
    // Looks for the text anywhere in the node's name, so renaming a panel in the scene can change
    // which kind it counts as.
    return node()->name().find(kTopPanelName) != std::string::npos;
}

Engine::Node* MapPanelBusinessPreviewDisplayController::uiElement(const std::string& key) const {
    const auto found = _uiElements.find(key);
    return found == _uiElements.end() ? nullptr : found->second.Get();
}

void MapPanelBusinessPreviewDisplayController::Start() {
    _businessContainer = node()->FindChild(kBusinessContainer);
    // Listed in the order of UiKeys(): index 0 pairs "Collect" with `_collectIcon` and index 6
    // pairs "Characters" with `_characters`. A swap here would make a button act on the wrong
    // element.
    const Engine::NodeReference* elements[] = {&_collectIcon, &_automationIcon, &_customers, &_timerIcon,
                                               &_signs,       &_buyButton,      &_characters};
    for (size_t i = 0; i < BusinessViewer::UiKeys().size(); ++i)
        _uiElements[BusinessViewer::UiKeys()[i]] = elements[i]->Get();
    BusinessViewer* viewer = BusinessViewer::Instance();
    // Only panels of the kind the viewer shows subscribe. The others, and all panels when there is
    // no viewer, hide their elements and receive no Init or Upgrade from it.
    if (viewer != nullptr && isTopPanel() == viewer->UsesTopPanel())
        viewer->Subscribe(this);
    else
        ToggleUI(false);
}

void MapPanelBusinessPreviewDisplayController::OnDestroy() {
    if (BusinessViewer* viewer = BusinessViewer::Instance())
        viewer->Unsubscribe(this);
}

// Prepares the panel at level 0 with the flat building showing and the animated one hidden until
// an upgrade. Without a business or container, or when a copy cannot be made, it logs the error
// and stops.
void MapPanelBusinessPreviewDisplayController::Init() {
    BusinessViewer* viewer = BusinessViewer::Instance();
    _businessData = viewer ? viewer->GetBusinessData() : nullptr;
    Engine::Node* container = _businessContainer.Get();
    bool failed = _businessData == nullptr || container == nullptr;
    // Copies are made only when no animated one is alive, so calling Init again does not stack
    // buildings. ReInit relies on this and drops the copies first.
    if (!failed && _currentAnimatedBusiness.Get() == nullptr) {
        Engine::Node* animated = Instantiate(_businessData->businessBlueprint(), container);
        _currentAnimatedBusiness = animated;
        _businessUpgradeAnimator = BusinessViewer::PreviewAnimator(animated);
        SetActive(animated, false);
        _currentFlatBusiness =
            Instantiate(AbstractBusinessData::GetFlatBusinessBlueprint(_businessData, 0), container);
        failed = animated == nullptr || _currentFlatBusiness.Get() == nullptr;
    }
    if (failed) {
        Debug::LogError(BusinessViewer::kError);
        return;
    }
    if (viewer != nullptr && isTopPanel() == viewer->UsesTopPanel())
        SetActive(_currentFlatBusiness.Get(), true);
    SetSignOrientation();
}

void MapPanelBusinessPreviewDisplayController::DropCopy(Engine::Ref<Engine::Node>& copy) {
    if (Engine::Node* node = copy.Get()) {
        // The traveller has to leave the node while it still exists, so this comes before the
        // destruction. Having no source or no traveller is fine.
        const auto& find = BusinessViewer::sources().traveller;
        if (AutomatedBusinessTraveller* traveller = find ? find() : nullptr)
            traveller->LeaveNode(node);
        Engine::Node::Destroy(node);
    }
    copy = nullptr;
}

void MapPanelBusinessPreviewDisplayController::ReInit() {
    // A renovation still playing would put its flat building back after this.
    if (_upgradeRoutine && !_upgradeRoutine.IsDone())
        StopRoutine(_upgradeRoutine);
    // Both copies must go: Init builds a new pair only when the animated one is missing, and a
    // flat building left behind would stand beside the new one.
    DropCopy(_currentAnimatedBusiness);
    DropCopy(_currentFlatBusiness);
    _businessUpgradeAnimator = nullptr;
    Init();
}

void MapPanelBusinessPreviewDisplayController::Upgrade(int32_t level) {
    // A newer level takes over from one still playing, so one flat building stays.
    if (_upgradeRoutine && !_upgradeRoutine.IsDone())
        StopRoutine(_upgradeRoutine);
    _upgradeRoutine = StartRoutine(UpgradeRoutine(level));
}

// Swaps the flat building for the animated one, plays the upgrade for the length of the clip, then
// puts the flat building of the new level in its place. Upgrade may stop it at either wait, so
// each run sets up its state from the beginning.
Engine::Routine MapPanelBusinessPreviewDisplayController::UpgradeRoutine(int32_t level) {
    // Does nothing when an interrupted run has already dropped the flat building.
    DropCopy(_currentFlatBusiness);
    Engine::Node* animated = _currentAnimatedBusiness.Get();
    if (animated == nullptr)
        co_return;  // nothing was set up (logged at Init)
    SetActive(animated, true);
    SetSignOrientation(animated);
    _businessUpgradeAnimator = BusinessViewer::PreviewAnimator(animated);
    // Returns to Idle in case an interrupted run left the animator partway through, since the
    // shared controller enters Upgrade from Idle.
    if (Engine::Animator* animator = _businessUpgradeAnimator.Get())
        animator->Play("Idle");
    BusinessViewer::SetUpgradeParameters(_businessUpgradeAnimator.Get(), level);
    // Gives the animator a frame to act on the new parameters before the clip's time is counted.
    co_yield nullptr;
    co_yield Engine::WaitForSeconds{ANIMATION_CLIP_LENGTH};
    // The nodes are fetched again through their references, because they may have been destroyed
    // during the wait.
    if (Engine::Animator* animator = _businessUpgradeAnimator.Get())
        animator->SetBool("IsUpgrade", false);
    SetActive(_currentAnimatedBusiness.Get(), false);
    Engine::Node* flat = Instantiate(AbstractBusinessData::GetFlatBusinessBlueprint(_businessData, level),
                                     _businessContainer.Get());
    _currentFlatBusiness = flat;
    SetActive(flat, true);
    SetSignOrientation(flat);
}

void MapPanelBusinessPreviewDisplayController::ToggleUI() {
    // The flag flips on each call, while the elements follow it only when the animated building is
    // showing.
    _uiEnabled = !_uiEnabled;
    const Engine::Node* animated = _currentAnimatedBusiness.Get();
    if (animated == nullptr || !animated->activeInHierarchy())
        return;
    for (auto& [key, element] : _uiElements)
        SetActive(element.Get(), _uiEnabled);
}

// Works on the element's own state and leaves `_uiEnabled` alone, so elements can differ from one
// another until one of the other overloads sets them all. Pass a std::string: a string literal
// would convert to bool and select the overload below.
void MapPanelBusinessPreviewDisplayController::ToggleUI(const std::string& key) {
    if (Engine::Node* element = uiElement(key))
        element->SetActive(!element->activeSelf());
}

// Sets each element without changing `_uiEnabled`; Start uses it to hide a panel that does not
// take part.
void MapPanelBusinessPreviewDisplayController::ToggleUI(bool enabled) {
    for (auto& [key, element] : _uiElements)
        SetActive(element.Get(), enabled);
}

void MapPanelBusinessPreviewDisplayController::SetSignOrientation() {
    SetSignOrientation(_currentAnimatedBusiness.Get());
    SetSignOrientation(_currentFlatBusiness.Get());
}

void MapPanelBusinessPreviewDisplayController::SetSignOrientation(Engine::Node* copy) {
    // Reaches signs on hidden nodes too, so a building already faces the right way when it is
    // shown. A null copy is ignored.
    ForEachNode(copy, [this](Engine::Node* node) {
        for (BusinessSign* sign : node->GetComponents<BusinessSign>())
            sign->SetSign(_orientation);
    });
}

// Registers the sign type first, since panels work with the signs inside their buildings. A panel
// with no stored orientation gets 1.
void MapPanelBusinessPreviewDisplayController::RegisterType() {
    static const bool once = [] {
        Engine::RegisterDocumentTypes();
        BusinessSign::RegisterType();
        using Engine::Fields;
        using C = MapPanelBusinessPreviewDisplayController;
        Fields::Register<C, Engine::SerializableComponent>(
            "MapPanelBusinessPreviewDisplayController",
            {Fields::Field("_orientation", &C::_orientation, 1),
             Fields::Field("_collectIcon", &C::_collectIcon),
             Fields::Field("_automationIcon", &C::_automationIcon),
             Fields::Field("_customers", &C::_customers), Fields::Field("_timerIcon", &C::_timerIcon),
             Fields::Field("_signs", &C::_signs), Fields::Field("_buyButton", &C::_buyButton),
             Fields::Field("_characters", &C::_characters)});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Utilities::DebugErrors
