#pragma once
// The map's traveller that walks between automated businesses, as earlier
// subsystems see it. The map subsystem installs the scene's instance.
//
// Threading: main thread.

#include <cstdint>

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
    // How many of the season's businesses it visits (0: it stands at home).
    virtual int32_t NumberOfAutomatedBusinesses() const = 0;
    // Moves the traveller to its default place when it stands anywhere under
    // the node (a panel about to rebuild or drop its building).
    virtual void LeaveNode(Engine::Node* potentialParent) = 0;
};
