#pragma once
// The node blueprint (a stored node tree) and the animation controller as
// design data names them: the engine's own asset kinds.
//
// Threading: main thread.

#include "engine/Animator.h"
#include "engine/Documents.h"

using Blueprint = Engine::Blueprint;
using AnimatorController = Engine::AnimatorController;

// Registers the kinds above with the field registry. Idempotent.
void RegisterBlueprintTypes();
