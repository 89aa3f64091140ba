#pragma once
// Registers the map's components with the field registry, so the map's
// blueprints can build them. Idempotent.
//
// Threading: main thread.

void RegisterMapTypes();
