#pragma once
// The map's traveller that walks between automated businesses, as earlier
// subsystems see it. The map subsystem installs the scene's instance.
//
// Threading: main thread.

class BusinessData;

class AutomatedBusinessTraveller {
public:
    virtual ~AutomatedBusinessTraveller() = default;

    // The scene's traveller; null when there is none.
    static AutomatedBusinessTraveller* instance();
    static void SetInstance(AutomatedBusinessTraveller* traveller);

    // Records the business as automated (the first one starts the traveller).
    virtual void AddToAutomatedBusinesses(const BusinessData& business) = 0;
};
