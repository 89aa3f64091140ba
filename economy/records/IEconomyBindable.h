#pragma once
// An economy item that is tied to the economy service while its economy is
// active: it then listens to what it is computed from.
//
// Threading: main thread only.

class EconomyService;

class IEconomyBindable {
public:
    virtual ~IEconomyBindable() = default;
    virtual void Bind(EconomyService& service) = 0;
    virtual void Unbind(EconomyService& service) = 0;
};
