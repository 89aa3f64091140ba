#pragma once
// Pointer and key input for the UI model.
//
// Engine::Input: the keys of the frame (the device's back button is the
// Escape key): GetKeyDown is true in the one frame in which the key went
// down. Hosts report keys with PressKey; it takes effect at the start of the
// next frame and lasts that frame.
//
// Engine::EventSystem: taps and drags. Pointer events reported by the host
// (PointerDown, PointerMove, PointerUp, in screen pixels) are queued and
// handled at the start of the next frame, before Update, in order. A pointer
// going down raycasts the canvases from the top (see Raycast); the component
// that handles the press is the first up the hierarchy from the hit that
// handles pointer-down or click, the drag target the first that handles drag.
// Moving beyond the drag threshold (pixels) begins a drag (the target may
// refuse it by clearing eventData.pointerDrag in OnBeginDrag); a drag that
// begins on another object than the press takes the press away (no click).
// Releasing sends pointer-up to the press, a click when the release lands on
// the same press handler, and ends a drag.
//
// Raycast: canvases in drawing order from the top; in each, its graphics from
// the last drawn. A graphic is hit when it is enabled, active, a raycast
// target, under a canvas with a GraphicRaycaster, not under a canvas group
// that turns raycasts off, inside every mask above it, and contains the point.
// The first hit is the only one: whatever lies beneath it gets nothing, even
// when the hit handles nothing (a blocker). Whether a handler acts (an
// interactable button) is its own business: a disabled button swallows taps.
//
// Handlers are components implementing the interfaces below; only active,
// enabled ones are called. A handler may destroy or deactivate anything,
// itself included: references are re-checked after every call.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace Engine {

class Graphic;
class Node;

enum class KeyCode : uint16_t { None = 0, Escape = 27, Return = 13, Space = 32 };

class Input {
public:
    static bool GetKeyDown(KeyCode key);
    // Reported by the host (or a test): down in the next frame.
    static void PressKey(KeyCode key);
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    // The component nodes the gesture talks to; a handler may change pointerDrag
    // in OnBeginDrag (none refuses the drag).
    Node* pointerPress = nullptr;
    Node* pointerDrag = nullptr;
    Node* pointerCurrentRaycast = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

struct RaycastHit {
    Graphic* graphic = nullptr;
    Node* node = nullptr;
};

class EventSystem {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Get();

    // Pixels a pointer moves before a press turns into a drag.
    int pixelDragThreshold = 10;

    void PointerDown(Vector2 screen, int pointerId = 0);
    void PointerMove(Vector2 screen, int pointerId = 0);
    void PointerUp(Vector2 screen, int pointerId = 0);

    // The top graphic at the point; false when nothing takes taps there.
    static bool Raycast(Vector2 screen, RaycastHit& hit);
    // The first node at or above `node` with an active, enabled handler of type T.
    template <class T>
    static Node* GetEventHandler(Node* node);
    // Calls f on every active, enabled T of the node; false when it has none.
    template <class T, class F>
    static bool Execute(Node* node, F&& f);

    bool isDragging() const { return pointer_.dragging; }

private:
    struct Queued {
        enum class Kind : uint8_t { Down, Move, Up } kind;
        Vector2 position;
        int pointerId;
    };
    void Dispatch();
    void HandleDown(Vector2 screen, int pointerId);
    void HandleMove(Vector2 screen);
    void HandleUp(Vector2 screen);

    std::vector<Queued> queue_;
    std::vector<Queued> handling_;
    PointerEventData pointer_;
    Ref<Node> press_, drag_;
    bool down_ = false;
    Subscription dispatch_;
};

// --- implementation -----------------------------------------------------------------

template <class T>
Node* EventSystem::GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->parent()) {
        const size_t count = n->componentCount();
        for (size_t i = 0; i < count; ++i) {
            Component* c = n->GetComponentAt(i);
            if (dynamic_cast<T*>(c) && c->isActiveAndEnabled() && !c->IsDestroyRequested())
                return n;
        }
    }
    return nullptr;
}

template <class T, class F>
bool EventSystem::Execute(Node* node, F&& f) {
    if (node == nullptr)
        return false;
    const Ref<Node> alive(node);
    bool any = false;
    // By index and with a fresh look each time: a handler may add or remove components.
    for (size_t i = 0; alive && i < node->componentCount(); ++i) {
        Component* c = node->GetComponentAt(i);
        auto* handler = dynamic_cast<T*>(c);
        if (handler == nullptr || !c->isActiveAndEnabled() || c->IsDestroyRequested())
            continue;
        any = true;
        const Ref<Component> component(c);
        f(*handler);
        if (!component)
            break;
    }
    return any;
}

}  // namespace Engine
