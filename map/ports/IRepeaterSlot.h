#pragma once
// A repeater's slot on the map as the map's presentations and the tutorial
// actions reach it: its node, its ring timer and that timer's container, its
// collect button, and a way to force the timer into view.
//
// Threading: main thread.

class RepeaterTimer;
namespace Engine {
class Button;
class Node;
class RectTransform;
}  // namespace Engine

namespace Features::Map {

class IRepeaterSlot {
public:
    virtual ~IRepeaterSlot() = default;

    virtual Engine::Node* Node() = 0;
    virtual Engine::RectTransform* RepeaterTimerContainer() = 0;
    virtual ::RepeaterTimer* RepeaterTimer() = 0;
    virtual Engine::Button* CollectButton() = 0;
    // Hides the collect button and shows the timer in its place.
    virtual void ForceShowRepeaterTimer() = 0;
};

}  // namespace Features::Map
