#pragma once
// Registers the map screen's and the HUD's components (and the panels', RegisterMapTypes) with the field
// registry, so the map screen blueprint ("MapScreen") and the HUD can be
// built from documents. Idempotent.
//
// Threading: main thread.

void RegisterMapScreenTypes();
