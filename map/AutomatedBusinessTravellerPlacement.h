#pragma once
// AutomatedBusinessTravellerPlacement: a spot on a business panel where the
// automation traveller stands while it visits the business. A panel may carry
// several (one per building look); the map uses the first that is shown.
//
// Threading: main thread.

#include "engine/Documents.h"

class AutomatedBusinessTravellerPlacement : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    // The node the traveller is parented to while it stands here.
    Engine::NodeReference automatedBusinessTravallerContainer;

    static void RegisterType();
};
