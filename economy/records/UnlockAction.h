#pragma once
// An action attached to a business breakpoint: performed when the breakpoint
// is reached and undone when it is lost (and again each time its world
// becomes current or stops being current). The story subsystem adds its own
// kinds.
//
// Threading: main thread.

#include <memory>

#include "engine/Bundles.h"

class EconomyModifier;

class UnlockAction : public Engine::Asset {
public:
    virtual void Perform() {}
    virtual void Undo() {}
};

// Switches an economy modifier on while the breakpoint is reached.
class GiveModifierUnlockAction : public UnlockAction {
public:
    // Nothing without a modifier.
    void Perform() override;
    void Undo() override;

    std::shared_ptr<EconomyModifier> modifier;
};

// Registers the actions above with the field registry (the story registers
// its own kinds). Idempotent.
void RegisterUnlockActionTypes();
