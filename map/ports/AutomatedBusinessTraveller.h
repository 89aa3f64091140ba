#pragma once
// The map's traveller that walks between automated businesses, as earlier
// subsystems see it. The map subsystem installs the scene's instance.
//
// Threading: main thread.

class BusinessData;
namespace Engine {
class Node;
}

class AutomatedBusinessTraveller {
public:
    virtual ~AutomatedBusinessTraveller() = default;

    // The scene's traveller; null when there is none.
    static AutomatedBusinessTraveller* instance();
    static void SetInstance(AutomatedBusinessTraveller* traveller);

    // Records the business as automated (the first one starts the traveller).
    virtual void AddToAutomatedBusinesses(const BusinessData& business) = 0;
    // Moves the traveller to its default place when it stands anywhere under
    // the node (a panel about to rebuild or drop its building).
    virtual void LeaveNode(Engine::Node* potentialParent) = 0;
};
