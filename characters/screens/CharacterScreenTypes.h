#pragma once
// Registers the character subsystem's screens and dialogs with the field
// registry, so blueprints can name them. Idempotent.
//
// Threading: main thread.

void RegisterCharacterScreenTypes();
