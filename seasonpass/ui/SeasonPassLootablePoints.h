#pragma once
// SeasonPassLootablePoints: the season-pass points flying into the screen's
// active milestone when points are given: a group of point icons gathers at
// the screen's pivot, then each icon flies to the milestone's counter, which
// flashes as it lands; once all have landed the milestone bar takes the new
// points. One lives at a time (on the open season-pass screen); a second one
// made meanwhile destroys itself.
//
// Threading: main thread.

#include <cstdint>
#include <vector>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Wiring.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassScreen;

class SeasonPassLootablePoints : public Engine::SerializableComponent {
public:
    // --- set in the blueprint: the first icon is the template more are cloned from ---
    std::vector<Engine::ComponentReference<Engine::Image>> _pointObjectsTemplatetWithImage;

    // The live instance; null when none.
    static SeasonPassLootablePoints* LootablePoints() { return Slot().Get(); }

    // Makes `count` icons (cloning the template as needed), each showing the points icon.
    void Initialize(int32_t count, Engine::Node* transitionPivot, SeasonPassScreen* screen);
    void PlayCollectAnimation();

    bool isInitialized() const { return _isInitialized; }
    size_t iconCount() const { return _pointObjectsTemplatetWithImage.size(); }
    bool playing() const { return _playing; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Ref<SeasonPassLootablePoints>& Slot() {
        return Engine::Wired<Engine::Ref<SeasonPassLootablePoints>, struct LootablePointsSlot>("seasonpass");
    }

    Engine::Ref<Engine::Node> _transitionPivot;
    Engine::Ref<SeasonPassScreen> _seasonPassScreen;
    bool _isInitialized = false;
    bool _playing = false;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
