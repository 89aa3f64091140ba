#pragma once
// UiOverlap: marks a widget that lies over or under its siblings on purpose
// (a dialog's backdrop, a badge on a corner, a full-dialog tap area). The
// dialogs' layout check lets such a widget share space with its siblings;
// every other pair of siblings must keep apart. It has no behaviour.
//
// Threading: main thread.

#include "engine/Documents.h"

class UiOverlap : public Engine::SerializableComponent {
public:
    static void RegisterType();
};
