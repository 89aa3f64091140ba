#pragma once
// A node blueprint (a stored node tree) and an animation controller, as design
// data references them. They stand in as their name and metadata until the
// screens load them.
//
// Threading: main thread.

#include "engine/Bundles.h"

class Blueprint : public Engine::AssetStub {};
class AnimatorController : public Engine::AssetStub {};

// Registers the records above with the field registry. Idempotent.
void RegisterBlueprintTypes();
