#pragma once
// IResettable: an object of the game-reset queue. On a game reset the reset
// flow calls Reset on every registered object, so that process-wide state
// starts clean when the start-up scene loads again.
//
// Threading: main thread.

class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void Reset() = 0;
};
