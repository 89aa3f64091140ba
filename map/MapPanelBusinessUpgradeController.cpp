/*
 * Places a building on a business panel and swaps it as the business is upgraded. Init makes an
 * animated and a flat instance from the skin and shows the flat one. StartUpgrade brings in a
 * fresh animated instance, and its routine waits out the sequences' delay, destroys the flat
 * building and sets the animator going. FinishUpgrade then puts a new flat building down, and a
 * second routine destroys the animated one. Init has to come first, because it supplies the
 * services that the routines wait on and decides between two buildings and a single one.
 */
#include "map/MapPanelBusinessUpgradeController.h"

#include <algorithm>
#include <memory>

#include "app/SequenceService.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/IBusinessSkin.h"
#include "economy/EconomyContent.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "engine/Image.h"
#include "map/BusinessSign.h"
#include "map/MapAutomatedBusinessTraveller.h"
#include "map/MapPanelItem.h"

namespace {

// A null blueprint gives a null node, so callers can pass on a missing look without testing it
// first.
Engine::Node* Instantiate(const std::shared_ptr<Engine::Blueprint>& blueprint, Engine::Node* parent) {
    return blueprint ? Engine::Documents::Instantiate(*blueprint, parent) : nullptr;
}

void SetActiveMapPanelBusinessUpgradeController(Engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active)
        node->SetActive(active);
}

}  // namespace

// The other methods read the panel through this reference; without a panel they fall back to no
// skin, level 0 and "not built".
void MapPanelBusinessUpgradeController::Awake() {
    mapPanelItem_ = node()->GetComponent<MapPanelItem>();
}

// Null when the panel, the data manager or the panel's business data is missing, which Init takes
// as nothing to build.
std::shared_ptr<IBusinessSkin> MapPanelBusinessUpgradeController::Skin() const {
    const MapPanelItem* panel = mapPanelItem_.Get();
    DataManager* data = DataManager::instance();
    if (panel == nullptr || data == nullptr || panel->businessData() == nullptr)
        return nullptr;
    return EconomyContent::GetSkin(*data,
                                   std::static_pointer_cast<AbstractBusinessData>(panel->businessData()));
}

int32_t MapPanelBusinessUpgradeController::RenovationLevel() const {
    const MapPanelItem* panel = mapPanelItem_.Get();
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // the method returns.
    const auto& business = panel ? panel->business() : nullptr;
    return business ? business->GetUpgradeLevel() : 0;
}

bool MapPanelBusinessUpgradeController::IsBuilt() const {
    const MapPanelItem* panel = mapPanelItem_.Get();
    return panel != nullptr && panel->business() != nullptr && panel->business()->isBuilt();
}

// Without a sequence service nothing is held back. The routines poll this once a frame.
bool MapPanelBusinessUpgradeController::DelaySequence() const {
    const SequenceService* sequences = services_.sequences.Get();
    return sequences != nullptr && sequences->delaySequence;
}

void MapPanelBusinessUpgradeController::Init(const MapServices& services) {
    services_ = services;
    MapPanelItem* panel = mapPanelItem_.Get();
    if (panel == nullptr)
        return;
    Engine::Node* container = panel->businessContainer.Get() ? panel->businessContainer.Get() : node();
    const std::shared_ptr<IBusinessSkin> skin = Skin();
    // An animated instance that is already there is kept, so calling Init again then only renews
    // the services, the animator values and what is visible.
    if (currentAnimatedBusiness_.Get() == nullptr && skin != nullptr) {
        currentAnimatedBusiness_ = Instantiate(skin->businessBlueprint(), container);
        if (Engine::Node* animated = currentAnimatedBusiness_.Get())
            businessUpgradeAnimator_ = animated->GetComponentInChildren<Engine::Animator>();
        // Flat buildings are indexed by level, and an unbuilt business uses entry 0 whatever level
        // it reports.
        const int32_t index = IsBuilt() ? RenovationLevel() : 0;
        const std::vector<std::shared_ptr<Engine::Blueprint>> flats = skin->flatBusinessBlueprints();
        if (!flats.empty()) {
            useAnimatedBlueprintAsFlatBlueprint_ = false;
            // A list shorter than the levels the business reaches is a content
            // fault: the last building stands in, with a logged error.
            if (size_t(index) >= flats.size())
                Moorfield::Core::Debug::LogError(
                    "[MapPanelBusinessUpgradeController] no flat building for level " +
                    std::to_string(index));
            // With five buildings, level 7 becomes min(7, 4) = 4. The max with 0 comes before the
            // cast, since a negative level would turn into a huge index and pick the last building
            // instead of the first.
            currentFlatBusiness_ =
                Instantiate(flats[std::min(size_t(std::max(index, 0)), flats.size() - 1)], container);
        } else {
            // Both references now name one node, so later code must not hide or destroy one of
            // them as if the other would remain.
            currentFlatBusiness_ = currentAnimatedBusiness_.Get();
            useAnimatedBlueprintAsFlatBlueprint_ = true;
            if (Engine::Node* flat = currentFlatBusiness_.Get())
                flat->SetSiblingIndex(0);
        }
    }
    // Content that gives the business no building blueprint: the business's own picture
    // stands on the container's image instead of its plain box.
    if (currentAnimatedBusiness_.Get() == nullptr && skin != nullptr)
        if (auto* image = container->GetComponent<Engine::Image>();
            image != nullptr && image->sprite() == nullptr)
            if (std::shared_ptr<Engine::Sprite> picture = skin->iconSprite()) {
                image->SetSprite(std::move(picture));
                // A colour set for the plain box would otherwise go on tinting the picture.
                image->color = Engine::Color::White();
                image->preserveAspect = true;
            }
    if (Engine::Animator* animator = businessUpgradeAnimator_.Get()) {
        // Puts the animator at rest on the current look, with no upgrade running.
        animator->SetBool(IsUpgradeAnimHash, false);
        if (IsBuilt()) {
            animator->SetInteger(LevelAnimHash, RenovationLevel());
            animator->SetBool(CanShowUpgradeAnimHash, false);
        } else {
            animator->SetInteger(LevelAnimHash, 0);
        }
    }
    // In single-building mode this would switch off the very node that the next step shows.
    if (!useAnimatedBlueprintAsFlatBlueprint_)
        SetActiveMapPanelBusinessUpgradeController(currentAnimatedBusiness_.Get(), false);
    SetActiveMapPanelBusinessUpgradeController(currentFlatBusiness_.Get(), true);
    SetSignOrientation();
}

// In single-building mode the animator is also the resting look, so its values are set again
// whenever the component is enabled. With separate buildings the flat one needs no animator.
void MapPanelBusinessUpgradeController::OnEnable() {
    if (!useAnimatedBlueprintAsFlatBlueprint_)
        return;
    if (Engine::Animator* animator = businessUpgradeAnimator_.Get()) {
        animator->SetBool(IsUpgradeAnimHash, false);
        animator->SetInteger(LevelAnimHash, IsBuilt() ? RenovationLevel() : 0);
        if (IsBuilt())
            animator->SetBool(CanShowUpgradeAnimHash, false);
    }
}

void MapPanelBusinessUpgradeController::SetSignOrientation() {
    const MapPanelItem* panel = mapPanelItem_.Get();
    // The sign gets the number behind the orientation value, or 1 when there is no panel.
    const int32_t orientation = panel ? static_cast<int32_t>(panel->businessOrientation()) : 1;
    // In single-building mode both entries are the same node, and the second pass just sets the
    // same value again.
    for (Engine::Node* instance : {currentAnimatedBusiness_.Get(), currentFlatBusiness_.Get()}) {
        if (instance == nullptr)
            continue;
        // Walks the tree below the instance with its own stack, so signs at any depth are reached.
        // The order does not matter, as they get the same orientation.
        std::vector<Engine::Node*> pending{instance};
        while (!pending.empty()) {
            Engine::Node* next = pending.back();
            pending.pop_back();
            for (BusinessSign* sign : next->GetComponents<BusinessSign>())
                sign->SetSign(orientation);
            for (Engine::Node* child : next->children())
                pending.push_back(child);
        }
    }
}

// Clears the finished flag before the routine starts, so a caller polling
// HasFinishedUpgradeRoutine does not see the result of the previous upgrade.
void MapPanelBusinessUpgradeController::StartUpgrade(int32_t level) {
    hasFinishedUpgradeRoutine_ = false;
    MapPanelItem* panel = mapPanelItem_.Get();
    Engine::Node* container =
        panel && panel->businessContainer.Get() ? panel->businessContainer.Get() : node();
    if (!useAnimatedBlueprintAsFlatBlueprint_) {
        const std::shared_ptr<IBusinessSkin> skin = Skin();
        // The animation starts from the look one below the business's current level, not one below
        // the argument: at level 3 it takes building 2, at level 1 or 0 building 0.
        const auto previous =
            AbstractBusinessData::GetFlatBusinessBlueprint(skin, std::max(RenovationLevel() - 1, 0));
        currentAnimatedBusiness_ = Instantiate(previous, container);
    }
    // The old animator belonged to the earlier instance, so it is looked up again in the new one.
    if (Engine::Node* animated = currentAnimatedBusiness_.Get())
        businessUpgradeAnimator_ = animated->GetComponentInChildren<Engine::Animator>();
    StartRoutine(StartUpgradeRoutine(level));
}

Engine::Routine MapPanelBusinessUpgradeController::StartUpgradeRoutine(int32_t level) {
    const bool firstLevel = level == 1;
    if (!useAnimatedBlueprintAsFlatBlueprint_) {
        SetActiveMapPanelBusinessUpgradeController(currentAnimatedBusiness_.Get(), true);
        // The new instance carries its blueprint's signs until they are turned here.
        SetSignOrientation();
    }
    if (Engine::Animator* animator = businessUpgradeAnimator_.Get()) {
        // Sets the look before the upgrade, so that the change to the new level further down is a
        // step the animator can play.
        animator->SetBool(CanShowUpgradeAnimHash, false);
        animator->SetBool(IsUpgradeAnimHash, false);
        animator->SetInteger(LevelAnimHash, level - 1);
    }
    // The flat building stays in place during the delay and goes only once the animated one may
    // start.
    while (DelaySequence())
        co_yield Engine::WaitForNextFrame{};
    if (!useAnimatedBlueprintAsFlatBlueprint_) {
        if (Engine::Node* flat = currentFlatBusiness_.Get()) {
            // The traveller may stand on the building that goes now.
            if (MapAutomatedBusinessTraveller* traveller = services_.traveller.Get())
                traveller->LeaveNode(flat);
            Engine::Node::Destroy(flat);
        }
        currentFlatBusiness_ = nullptr;
    }
    // The reference is asked again after the wait, because the instance may have gone in the
    // meantime.
    if (Engine::Animator* animator = businessUpgradeAnimator_.Get()) {
        // False for the first build and true from level 2 on.
        animator->SetBool(CanShowUpgradeAnimHash, !firstLevel);
        animator->SetBool(IsUpgradeAnimHash, true);
        animator->SetInteger(LevelAnimHash, level);
    }
    // The flag goes up one frame after the animator values are set; it does not mean that the
    // animation has played to its end.
    co_yield Engine::WaitForNextFrame{};
    hasFinishedUpgradeRoutine_ = true;
}

void MapPanelBusinessUpgradeController::FinishUpgrade(int32_t level) {
    if (useAnimatedBlueprintAsFlatBlueprint_)
        return;
    MapPanelItem* panel = mapPanelItem_.Get();
    Engine::Node* container =
        panel && panel->businessContainer.Get() ? panel->businessContainer.Get() : node();
    // Uses the level passed in, or building 0 while the business is unbuilt.
    currentFlatBusiness_ =
        Instantiate(AbstractBusinessData::GetFlatBusinessBlueprint(Skin(), IsBuilt() ? level : 0), container);
    SetActiveMapPanelBusinessUpgradeController(currentFlatBusiness_.Get(), true);
    SetSignOrientation();
    // The new flat building is already visible when the animated one is destroyed, so the panel
    // does not stand empty in between.
    StartRoutine(ClearAfterUpgradeAnimation());
}

Engine::Routine MapPanelBusinessUpgradeController::ClearAfterUpgradeAnimation() {
    while (DelaySequence())
        co_yield Engine::WaitForNextFrame{};
    if (Engine::Node* animated = currentAnimatedBusiness_.Get()) {
        // The traveller leaves before the node is destroyed, as it may be standing on it.
        if (MapAutomatedBusinessTraveller* traveller = services_.traveller.Get())
            traveller->LeaveNode(animated);
        Engine::Node::Destroy(animated);
    }
    currentAnimatedBusiness_ = nullptr;
    // BusinessUpgradeAnimator returns null from here until the next StartUpgrade.
    businessUpgradeAnimator_ = nullptr;
}

void MapPanelBusinessUpgradeController::RegisterType() {
    // The initializer of a static local runs once, so repeated calls register the type a single
    // time.
    static const bool once = [] {
        Engine::Fields::Register<MapPanelBusinessUpgradeController, Engine::SerializableComponent>(
            "MapPanelBusinessUpgradeController", {});
        return true;
    }();
    (void)once;
}
