#pragma once
// Scrolling a vertical list (a scroll rect) so that one of its items stands
// in the middle of the view, as far as the list can scroll: the tutorial's
// card steps bring a card into view before they lift it.
//
// Threading: main thread.

#include <functional>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/ui/ScrollRect.h"

namespace ListScroll {

// The vertical normalized position (1 the top, 0 the bottom) that centres
// the node in the list's view, held to the list; the current position when
// the list cannot scroll (its content no taller than its view).
float CentringPosition(const Engine::ScrollRect& list, const Engine::Node& item);

// Waits a frame (the list is laid out at the end of the frame it was
// filled in), then eases the list to centre the item over `seconds` of
// unscaled time; `done` runs once at the end, also when the list or the
// item goes meanwhile.
Engine::Routine ScrollToCentre(Engine::Ref<Engine::ScrollRect> list, Engine::Ref<Engine::Node> item,
                               double seconds, std::function<void()> done);

}  // namespace ListScroll
