#pragma once
// The scalers designers attach to rectangles so layouts survive other screen
// sizes:
//   DialogScaler      at creation, shrinks a dialog uniformly when it is larger
//                     than the screen (by its height, whichever side overflows);
//   ScaleToFitParent  at start, stretches the node to cover its parent;
//   UIScaler          at start, lays the node out as if the parent had the
//                     reference size along the matched axis, then scales it
//                     to fill the parent exactly.
// Resize re-runs the last two.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Documents.h"
#include "engine/Math.h"

class DialogScaler : public Engine::SerializableComponent {
public:
    static void RegisterType();

protected:
    void Awake() override;
};

class ScaleToFitParent : public Engine::SerializableComponent {
public:
    void Resize();
    static void RegisterType();

protected:
    void Start() override { Resize(); }
};

class UIScaler : public Engine::SerializableComponent {
public:
    static constexpr int32_t MATCH_HORIZONTAL = 0;
    static constexpr int32_t MATCH_VERTICAL = 1;

    // --- set in the blueprint ---
    Engine::Vector2 _referenceResolution{1080, 1920};
    int32_t _match = MATCH_VERTICAL;

    void Resize();
    static void RegisterType();

protected:
    void Start() override { Resize(); }
};
