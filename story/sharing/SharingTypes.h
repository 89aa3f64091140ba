#pragma once
// Registers the sharing components (the share service, button, button slot
// and dialog) for blueprints. Idempotent.
//
// Threading: main thread, before the first blueprint that names them is made.

void RegisterSharingTypes();
