#pragma once
// What the dim, finger and highlight steps share: the lifted-or-live rule,
// the lift, taking the overlay down, and a highlight's glow, tap listener
// and ignoreTaps, released however the step ends.
//
// Threading: main thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "story/records/IPlotPointDelegate.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::Support {

// While the dim is up only a lifted element counts as the target.
Engine::Node* LiftedOrLive(Engine::Node* live);

// Lifts the elements above the dim (made when there is none) and waits for
// the lift to end.
Engine::Routine Lift(std::vector<Engine::Node*> elements);

// Puts every lifted element back, removes the overlay and the finger.
void TakeDownOverlay();

// A highlight: the start trigger on the target's animator, ignoreTaps on,
// `subscribe` hooks the tap. Its tap sets the stop trigger, ignoreTaps off
// and completes; abandoned (destroyed before its tap) it stops the glow and
// takes the overlay down.
class Highlight {
public:
    using Subscribe = std::function<Engine::Subscription(std::function<void()> tapped)>;
    Highlight(IPlotPointDelegate& plotPoint, std::vector<Engine::Node*> glowing, const Subscribe& subscribe,
              std::string start = "Glowing", std::string stop = "Normal");
    Highlight(const Highlight&) = delete;
    Highlight& operator=(const Highlight&) = delete;
    ~Highlight();
    bool complete() const { return _complete; }
    // After the tap: drops the listener and takes the overlay down.
    void Finish();
    void Tapped();

private:
    void StopGlow();

    IPlotPointDelegate* _plotPoint;
    std::vector<Engine::Ref<Engine::Node>> _glowing;
    std::string _stop;
    Engine::Subscription _tap;
    bool _complete = false;
};

// The highlight of a button: its click completes the step.
Engine::Routine HighlightButtonUntilTapped(IPlotPointDelegate& plotPoint, Engine::Node* button);

// A missing highlight target: the step ends as its tap would have ended it.
void EndHighlightWithoutTarget(IPlotPointDelegate& plotPoint, const std::string& line);

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::Support
