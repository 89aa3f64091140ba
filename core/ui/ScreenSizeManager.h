#pragma once
// ScreenSizeManager: raises OnSizeChanged in the first frame in which the
// screen's width or height differs from the frame before, while anything
// listens (so the first frame after a first subscription reports a change).
// The first one made becomes the instance and survives scene loads; later
// ones stay passive. Reset clears the instance and destroys its node.
//
// Threading: main thread only.

#include "engine/Component.h"
#include "engine/Event.h"

class ScreenSizeManager : public Engine::Component {
public:
    static ScreenSizeManager* Instance() { return _instance; }

    Engine::Event<> OnSizeChanged;

    void Reset();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline ScreenSizeManager* _instance = nullptr;
    float _previousWidth = 0;
    float _previousHeight = 0;
};
