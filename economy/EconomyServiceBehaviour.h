#pragma once
// The scene component on the service manager's node that brings up the
// economy service; disabled until the game data starts loading, enabled by it.
//
// Threading: main thread only.

#include "engine/Component.h"

class EconomyServiceBehaviour : public Engine::Component {};
