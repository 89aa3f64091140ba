#pragma once
// Registers the store's crate section, its crate cards, its crate purchase
// components and the crate's reward card with the field registry, so the
// section, card and dialog blueprints can be built from documents.
// Idempotent.
//
// Threading: main thread.

void RegisterStoreCrateTypes();
