#pragma once
// SurviveSceneLoads: keeps its node alive across scene loads from when it
// starts; Destroy destroys its node.
//
// Threading: main thread only.

#include "engine/Component.h"

class SurviveSceneLoads : public Engine::Component {
public:
    void Destroy();

protected:
    void Start() override;
};
