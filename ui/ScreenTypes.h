#pragma once
// Registers the screens subsystem's components (the manager and the stock
// dialogs) with the field registry, so scenes and blueprints can carry them.
// Idempotent.
//
// Threading: main thread.

void RegisterScreenTypes();
