#pragma once
// A screen of widgets for the allocation test and the benchmark: rows of an
// icon, a label and a button in a vertical list inside a scroll view, a grid
// of badges, a header with a toggle group, an animated chest and a pulsing
// tween. It exercises every per-frame path of the UI model.
//
// Threading: main thread only.

#include <cstddef>

#include "engine/Node.h"

namespace Engine::Testing {

struct UiTestScreen {
    Node* canvas = nullptr;
    Node* list = nullptr;
    size_t widgets = 0;  // graphics and selectables made
};

// Builds `rows` list rows (three widgets each) and a grid of `badges` under a new root canvas.
UiTestScreen BuildUiTestScreen(size_t rows, size_t badges);

}  // namespace Engine::Testing
