/*
 * Registers the component's one field, a node reference, under the key
 * "automatedBusinessTravallerContainer", which has to keep exactly that spelling to match stored
 * documents.
 */
#include "map/AutomatedBusinessTravellerPlacement.h"

#include "engine/Fields.h"

void AutomatedBusinessTravellerPlacement::RegisterType() {
    Engine::Fields::Register<AutomatedBusinessTravellerPlacement, Engine::SerializableComponent>(
        "AutomatedBusinessTravellerPlacement",
        {Engine::Fields::Field("automatedBusinessTravallerContainer",
                               &AutomatedBusinessTravellerPlacement::automatedBusinessTravallerContainer)});
}
