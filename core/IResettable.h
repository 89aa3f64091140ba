#pragma once
// IResettable: an object that a game reset puts back to its starting state.
// What runs the resets (the app shell's reset queue, app/ResetQueue.h) and how
// an object joins it (IResettableExtensions in app/ports/IResettable.h) belong
// to the app shell; the reset singletons of the core library only need to be
// one of these.
//
// Threading: main thread.

class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void Reset() = 0;
};
