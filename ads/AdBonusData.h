#pragma once
// The ad-bonus settings of one world; the game data marks which world each
// belongs to when it loads them.
//
// Threading: main thread only.

#include "engine/Bundles.h"
#include "player/UserDataContent.h"

class AdBonusData : public Engine::Asset {
public:
    UserDataContent contentMode = UserDataContent::None;
};

// The ad settings asset; the game data only holds it.
class AdMediationConfigurationData : public Engine::Asset {};

// Registers the types above. Idempotent.
void RegisterAdDataTypes();
