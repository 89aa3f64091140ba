#pragma once
// Registers the card view components with the field registry (so blueprints
// can hold them) and hands the crate card makers to the crate card factories.
// Idempotent.
//
// Threading: main thread.

void RegisterCardViewTypes();
