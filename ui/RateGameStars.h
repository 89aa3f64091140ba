#pragma once
// RateGameStars: the row of stars of the rating dialog. Pressing a star lights
// it and every star before it, makes its place (from 1) the rating and tells
// the dialog. RateGameStarObject sits on each star and forwards its press.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Event.h"

class RateGameDialog;

class RateGameStars : public Engine::SerializableComponent {
public:
    // In order from the first star.
    std::vector<Engine::NodeReference> _starImages;

    int32_t currentRating() const { return _currentRating; }

    void Setup(RateGameDialog* parentDialog);
    void DisableAllStars();
    void OnRateStarPressed(Engine::Node* pressed);
    void CleanUp() {}

    static void RegisterFields();

    // Where the star pictures come from: the art configuration's active and
    // inactive stars unless replaced (tests give their own).
    using SpriteSource = std::function<std::shared_ptr<const Engine::Sprite>(bool active)>;
    static void SetStarSprites(SpriteSource source);

private:
    int32_t _currentRating = -1;
    Engine::Ref<RateGameDialog> _parentDialog;
};

class RateGameStarObject : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<RateGameStars> _starContainer;

    void OnRateStarPressed();
    void Setup() {}
    void CleanUp() {}

    static void RegisterFields();

protected:
    // A star with a button forwards its press.
    void Awake() override;

private:
    Engine::Subscription _click;
};
