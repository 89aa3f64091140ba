/*
 * Collects key presses and pointer events as they are reported and acts on them in the PostedWork
 * phase, so handlers run at one fixed point of the frame. Both kinds of input use a pair of
 * vectors that are swapped, one filling while the other is read. Dispatch replays the pointer
 * events into a single gesture, whose state lives in pointer_, press_ and drag_ from HandleDown
 * until HandleUp. Raycast finds the node under the pointer through RaycastNode, and
 * GetEventHandler climbs from there to the node that reacts.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/host/HostAccess.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PerRuntime.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// --- keys -------------------------------------------------------------------------------

class KeyState {
public:
    explicit KeyState(Runtime& runtime) {
        pressed_.reserve(8);
        down_.reserve(8);
        begin_ = HostAccess(runtime).OnPhase(FramePhase::PostedWork).Subscribe([this] {
            // Swapping and then clearing hands last frame's buffer back for new presses, so
            // neither vector gives up its capacity.
            down_.swap(pressed_);
            pressed_.clear();
        });
        // Without this a key would still read as down between the end of this frame and the next
        // PostedWork.
        end_ = HostAccess(runtime).OnPhase(FramePhase::EndOfFrame).Subscribe([this] { down_.clear(); });
    }
    // A key pressed twice before the swap is stored twice, which makes no difference to Down.
    void Press(KeyCode key) { pressed_.push_back(key); }
    bool Down(KeyCode key) const { return std::find(down_.begin(), down_.end(), key) != down_.end(); }

private:
    std::vector<KeyCode> pressed_, down_;
    Subscription begin_, end_;
};

// --- raycast -------------------------------------------------------------------------

// Whether the graphic at `node` draws in `layer` (nested canvases that sort on
// their own are layers of their own).
bool RaycastNode(Node* node, const Canvas* layer, Vector2 screen, RaycastHit& hit) {
    if (!node->activeInHierarchy() || node->IsDestroyRequested())
        return false;
    // A nested canvas that sorts on its own is skipped with its whole subtree here; Raycast
    // reaches it as a layer of its own, at its own place in the order.
    if (const Canvas* own = node->GetComponent<Canvas>();
        own && own->enabled() && own != layer && own->sortingCanvas() == own)
        return false;
    if (!CanvasGroup::BlocksRaycasts(node))
        return false;  // nor anything beneath it: the group covers the subtree
    // Children draw over their parent, and later siblings over earlier ones, so the search runs
    // backwards and tests the node's own graphic last.
    for (size_t i = node->childCount(); i-- > 0;)
        if (RaycastNode(node->GetChild(i), layer, screen, hit))
            return true;
    Graphic* graphic = node->GetComponent<Graphic>();
    if (graphic == nullptr || !graphic->isActiveAndEnabled() || !graphic->raycastTarget)
        return false;
    Rect clip;
    // Points exactly on the edge of the clip rect still count as inside.
    if (RectMask2D::ClipOf(node, clip) && (screen.x < clip.xMin() || screen.x > clip.xMax() ||
                                           screen.y < clip.yMin() || screen.y > clip.yMax()))
        return false;
    if (!graphic->Raycast(screen))
        return false;
    hit.graphic = graphic;
    hit.node = node;
    return true;
}

bool TakesTaps(const Canvas* canvas) {
    // The raycaster must sit on the canvas's own node; one on a parent or child doesn't count.
    const GraphicRaycaster* raycaster = canvas->node()->GetComponent<GraphicRaycaster>();
    return raycaster && raycaster->enabled();
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return PerRuntime<KeyState>::Get().Down(key);
}

void Input::PressKey(KeyCode key) {
    PerRuntime<KeyState>::Get().Press(key);
}

// --- event system -----------------------------------------------------------------------

EventSystem::EventSystem(Runtime& runtime) {
    queue_.reserve(16);
    handling_.reserve(16);
    dispatch_ = HostAccess(runtime).OnPhase(FramePhase::PostedWork).Subscribe([this] { Dispatch(); });
}

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Get() {
    return PerRuntime<EventSystem>::Get();
}

void EventSystem::PointerDown(Vector2 screen, int pointerId) {
    queue_.push_back({Queued::Kind::Down, screen, pointerId});
}

void EventSystem::PointerMove(Vector2 screen, int pointerId) {
    queue_.push_back({Queued::Kind::Move, screen, pointerId});
}

void EventSystem::PointerUp(Vector2 screen, int pointerId) {
    queue_.push_back({Queued::Kind::Up, screen, pointerId});
}

bool EventSystem::Raycast(Vector2 screen, RaycastHit& hit) {
    // The hit is reset first, so a caller that ignores the result, as HandleDown does, reads a
    // null node on a miss.
    hit = {};
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y))
        return false;
    const std::vector<Canvas*>& canvases = UiSystem::Get().SortedCanvases();
    // The list is in drawing order, so the last canvas is on top. One without an enabled raycaster
    // is passed over and lets the point reach the canvases below it.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* canvas = canvases[i];
        if (!canvas->isActiveAndEnabled() || !TakesTaps(canvas))
            continue;
        if (RaycastNode(canvas->node(), canvas, screen, hit))
            return true;
    }
    return false;
}

void EventSystem::Dispatch() {
    // Events that a handler queues during the loop land in the other vector and wait for the next
    // dispatch, so the vector being walked never grows.
    handling_.swap(queue_);
    for (const Queued& event : handling_) {
        switch (event.kind) {
            case Queued::Kind::Down:
                HandleDown(event.position, event.pointerId);
                break;
            case Queued::Kind::Move:
                HandleMove(event.position);
                break;
            case Queued::Kind::Up:
                HandleUp(event.position);
                break;
        }
    }
    handling_.clear();
}

void EventSystem::HandleDown(Vector2 screen, int pointerId) {
    // One gesture is tracked at a time, so the old one must finish before pointer_ is overwritten.
    if (down_)
        HandleUp(pointer_.position);  // a lost release: end the old gesture first
    pointer_ = {};
    pointer_.pointerId = pointerId;
    pointer_.position = pointer_.pressPosition = screen;
    down_ = true;
    RaycastHit hit;
    Raycast(screen, hit);
    pointer_.pointerCurrentRaycast = hit.node;
    // OnPointerDown may destroy the hit node, so the drag lookup below goes through this reference
    // and not through the raw pointer.
    const Ref<Node> target(hit.node);
    Node* press = nullptr;
    if (hit.node) {
        // A pointer-down handler anywhere up the hierarchy wins over a click handler, even a
        // nearer one; click handlers are searched only when there is none.
        press = GetEventHandler<IPointerDownHandler>(hit.node);
        if (press)
            Execute<IPointerDownHandler>(press,
                                         [this](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
        else
            press = GetEventHandler<IPointerClickHandler>(hit.node);
    }
    press_ = press;
    pointer_.pointerPress = press_.Get();
    pointer_.eligibleForClick = press_.Get() != nullptr;
    drag_ = target ? GetEventHandler<IDragHandler>(target.Get()) : nullptr;
    pointer_.pointerDrag = drag_.Get();
    if (Node* drag = drag_.Get())
        Execute<IInitializePotentialDragHandler>(
            drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::HandleMove(Vector2 screen) {
    // Moves without a press are dropped, so there is no hover.
    if (!down_)
        return;
    // The delta is measured from the last reported position, even while the threshold still holds
    // the drag back. The first OnDrag therefore carries only the latest step, not the whole
    // distance from the press.
    pointer_.delta = screen - pointer_.position;
    pointer_.position = screen;
    Node* drag = drag_.Get();
    if (drag == nullptr)
        return;
    if (!pointer_.dragging) {
        const Vector2 moved = screen - pointer_.pressPosition;
        // The distance is taken in a straight line from the press. With a threshold of 10, a move
        // from (100, 100) to (106, 108) is exactly 10 long and starts the drag.
        if (pointer_.useDragThreshold && moved.magnitude() < float(std::max(0, pixelDragThreshold)))
            return;
        pointer_.pointerDrag = drag;
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        // A handler that cleared pointerDrag refused the drag.
        if (pointer_.pointerDrag == nullptr || !drag_) {
            // Clearing drag_ ends the attempt for the rest of this gesture, while the press stays
            // and can still become a click.
            drag_ = nullptr;
            return;
        }
        pointer_.dragging = true;
        // When one node handles both press and drag it keeps the press, so a release over it can
        // still click after dragging.
        if (press_.Get() != drag_.Get()) {
            if (Node* press = press_.Get())
                Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.eligibleForClick = false;
            press_ = nullptr;
            pointer_.pointerPress = nullptr;
        }
    }
    // The move that begins a drag also delivers the first OnDrag. drag_ is read again because the
    // handlers above may have destroyed the node.
    if (Node* target = drag_.Get())
        Execute<IDragHandler>(target, [this](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::HandleUp(Vector2 screen) {
    if (!down_)
        return;
    // A release at a new position counts as a move first, so it can begin a drag or deliver a last
    // OnDrag before the gesture ends.
    if (screen.x != pointer_.position.x || screen.y != pointer_.position.y)
        HandleMove(screen);
    down_ = false;
    pointer_.position = screen;
    RaycastHit hit;
    Raycast(screen, hit);
    pointer_.pointerCurrentRaycast = hit.node;
    if (Node* press = press_.Get()) {
        Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        Node* clickTarget = hit.node ? GetEventHandler<IPointerClickHandler>(hit.node) : nullptr;
        // OnPointerUp may have destroyed the press node or cleared eligibleForClick, so both are
        // checked again after it.
        if (press_.Get() && clickTarget == press_.Get() && pointer_.eligibleForClick)
            Execute<IPointerClickHandler>(press_.Get(),
                                          [this](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    // End of drag comes after pointer-up and click, and handlers still see dragging as true; it is
    // cleared only afterwards.
    if (pointer_.dragging)
        if (Node* drag = drag_.Get())
            Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    pointer_.dragging = false;
    press_ = nullptr;
    drag_ = nullptr;
    pointer_.pointerPress = pointer_.pointerDrag = nullptr;
}

}  // namespace Engine
