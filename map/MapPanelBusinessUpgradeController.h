#pragma once
// MapPanelBusinessUpgradeController: the building on a business panel: a flat
// building for the current renovation level at rest, and an animated one that
// plays the build and renovation steps. A skin without flat buildings runs in
// single-building mode: the animated building is also the flat one and its
// animator's "Level" selects the look.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Routine.h"
#include "map/ports/MapServices.h"

class IBusinessSkin;
class MapPanelItem;

class MapPanelBusinessUpgradeController : public Engine::SerializableComponent {
public:
    static constexpr const char* IsUpgradeAnimHash = "IsUpgrade";
    static constexpr const char* LevelAnimHash = "Level";
    static constexpr const char* CanShowUpgradeAnimHash = "CanShowUpgrade";

    // Builds the panel's buildings; `services` are the map's, which its sequences wait on.
    virtual void Init(const MapServices& services);
    void SetSignOrientation();
    void StartUpgrade(int32_t level);
    void FinishUpgrade(int32_t level);

    Engine::Animator* BusinessUpgradeAnimator() const { return businessUpgradeAnimator_.Get(); }
    bool HasFinishedUpgradeRoutine() const { return hasFinishedUpgradeRoutine_; }
    bool useAnimatedBlueprintAsFlatBlueprint() const { return useAnimatedBlueprintAsFlatBlueprint_; }
    Engine::Node* currentAnimatedBusiness() const { return currentAnimatedBusiness_.Get(); }
    Engine::Node* currentFlatBusiness() const { return currentFlatBusiness_.Get(); }

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::shared_ptr<IBusinessSkin> Skin() const;
    // The UI sequences' delay holds the building's steps back.
    bool DelaySequence() const;
    int32_t RenovationLevel() const;
    bool IsBuilt() const;
    Engine::Routine StartUpgradeRoutine(int32_t level);
    Engine::Routine ClearAfterUpgradeAnimation();

    bool useAnimatedBlueprintAsFlatBlueprint_ = false;
    Engine::Ref<Engine::Node> currentAnimatedBusiness_;
    Engine::Ref<Engine::Node> currentFlatBusiness_;
    Engine::Ref<Engine::Animator> businessUpgradeAnimator_;
    Engine::Ref<MapPanelItem> mapPanelItem_;
    MapServices services_;
    bool hasFinishedUpgradeRoutine_ = false;
};
