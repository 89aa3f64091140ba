#pragma once
// An economy item that is tied to the economy service while its economy is
// active: it then listens to what it is computed from.
//
// Threading: main thread only.

class IEconomyBinder;

class IEconomyBindable {
public:
    virtual ~IEconomyBindable() = default;
    virtual void Bind(IEconomyBinder& binder) = 0;
    virtual void Unbind(IEconomyBinder& binder) = 0;
};
