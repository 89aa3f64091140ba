#pragma once
// Moorfield::Core::EngineTween: plays position, rotation and alpha tweens on its
// own node. The tweens set in the editor register when the component is created
// and all share that moment's id; each starts once its delay has passed
// (capturing the node's value of that frame) and then ends every tween of the
// same kind registered at another moment. With loopArray, all tweens start over
// together once every one has ended.
//
// Alpha goes to the node's Engine::Image colour when it has one, else to its
// Engine::Renderer material colour; a node with neither logs an error and the
// alpha tween ends.
//
// Threading: main thread only.

#include <memory>
#include <vector>

#include "core/tween/TweenObjects.h"
#include "engine/Component.h"

namespace Moorfield::Core {

class EngineTween : public Engine::Component {
public:
    std::vector<std::shared_ptr<TweenPositionObject>> positions;
    std::vector<std::shared_ptr<TweenRotationObject>> rotations;
    std::vector<std::shared_ptr<TweenAlphaObject>> alphas;
    bool loopArray = false;

    const std::vector<std::shared_ptr<BaseTweenObject>>& tweens() const { return _tweens; }

    void TweenPosition(std::shared_ptr<TweenPositionObject> tween);
    void TweenRotation(std::shared_ptr<TweenRotationObject> tween);
    void TweenAlpha(std::shared_ptr<TweenAlphaObject> tween);
    // Registers the editor's positions, then rotations, then alphas.
    void AddTweens();
    void EndTween(BaseTweenObject& tween);
    // Ends every registered tween of the same kind with another id.
    void ClearTweensSameType(const BaseTweenObject& tween);

    void Awake() override;
    void Update() override;

private:
    void Register(std::shared_ptr<BaseTweenObject> tween);
    void StartCheck(float now);
    void UpdateTweens(float now);
    void Capture(BaseTweenObject& tween);
    void UpdatePosition(TweenPositionObject& tween, float now);
    void UpdateRotation(TweenRotationObject& tween, float now);
    void UpdateAlpha(TweenAlphaObject& tween, float now);
    // The colour alpha tweens act on; none when the node has neither image nor renderer.
    Engine::Color* TintColor() const;

    std::vector<std::shared_ptr<BaseTweenObject>> _tweens;
};

}  // namespace Moorfield::Core
