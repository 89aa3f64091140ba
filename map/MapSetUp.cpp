#include "map/MapSetUp.h"

#include "engine/Wiring.h"
#include "map/MapScreenTypes.h"

void SetUpMap() {
    static const bool once = [] {
        Engine::Wiring::Installer installing("map");
        RegisterMapScreenTypes();
        return true;
    }();
    (void)once;
}
