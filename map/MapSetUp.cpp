/*
 * Registers the map screen's types once, under the key "map".
 */
#include "map/MapSetUp.h"

#include "engine/Wiring.h"
#include "map/MapScreenTypes.h"

void SetUpMap() {
    Engine::Wiring::Program().SetUpOnce("map", [] { RegisterMapScreenTypes(); });
}
