#pragma once
// Registers the UI kit's components with Fields, so that scenes and
// blueprints can build them. Called with the engine's document types.
//
// Threading: as Engine::Fields registration.

namespace Engine {
void RegisterUiTypes();
}  // namespace Engine
