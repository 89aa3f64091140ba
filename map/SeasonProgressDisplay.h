#pragma once
// SeasonProgressDisplay: the season part of the goal panel in the permanent
// game: the season's title, one check box per goal needed to finish the
// season, and the boss-fight button once enough goals are done.
//
// Register with RegisterMapTypes.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Object.h"

namespace Engine {
class Blueprint;
class Button;
class RichText;
class Toggle;
}  // namespace Engine

class SeasonProgressDisplay : public Engine::SerializableComponent {
public:
    // More check boxes than this come from broken season data: the rest are left out.
    static constexpr int32_t kMaxCheckBoxes = 200;

    // --- set in the scene ---
    Engine::ComponentReference<Engine::RichText> _seasonText;
    Engine::NodeReference _permanentProgressRoot, _moreSeasonsComingRoot;
    std::shared_ptr<Engine::Blueprint> _checkBoxBlueprint;
    Engine::NodeReference _checkBoxContainer, _cannotFightBossGroup, _canBossFightGroup;
    Engine::ComponentReference<Engine::Button> _bossFightButton;

    static void RegisterType();

    void UpdateHud();
    void HandleEndSeasonPressed();
    // Makes the next UpdateHud build the check boxes again (a new season).
    void ResetCheckBoxes() { _cachedTotalSeasonGoals = 0; }
    Engine::Button* bossFightButton() const { return _bossFightButton.Get(); }
    const std::vector<Engine::Ref<Engine::Toggle>>& checkboxes() const { return _checkboxes; }
    bool confirmingBossFight() const { return _confirmingBossFight; }

protected:
    void Awake() override;

private:
    void BuildCheckBoxes(int32_t count);

    int32_t _cachedTotalSeasonGoals = 0;
    std::vector<Engine::Ref<Engine::Toggle>> _checkboxes;
    bool _confirmingBossFight = false;
    Engine::Subscription _bossFightClick;
};
