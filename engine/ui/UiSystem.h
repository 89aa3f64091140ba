#pragma once
// Engine::UiSystem: the UI model's share of every frame, one per runtime.
//
// After the frame's LateUpdate (so everything game code moved this frame is in)
// it runs the UI pass, in this order:
//   1. root canvases take the screen's size when it changed;
//   2. behaviours that watch their children hear of changes
//      (UiBehaviour::OnTransformChildrenChanged);
//   3. the layouts marked for rebuild are rebuilt, each once, outermost first
//      (engine/ui/Layout.h); a rebuild that marks more runs those too, up to a
//      bound, and the rest wait for the next frame.
// An idle pass (nothing changed) allocates nothing.
//
// It also keeps the canvases in drawing order for the draw list and the
// raycasts (engine/ui/Canvas.h).
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace Engine {

class Canvas;
class RectTransform;
class UiBehaviour;

class UiSystem {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The running runtime's; made on first use.
    static UiSystem& Get();
    static UiSystem* Peek();

    // Queues the layout that `rect` belongs to for this frame's rebuild.
    void MarkLayoutForRebuild(RectTransform* rect);
    // Runs the UI pass now (the frame does it after LateUpdate); tests and
    // callers that need a layout at once use it.
    void RunPass();
    // Rebuilds the queued layouts only.
    void RebuildLayouts();
    size_t pendingLayouts() const { return pending_.size(); }

    // Canvases that draw as a layer of their own (roots, and nested ones that
    // override sorting), bottom first.
    const std::vector<Canvas*>& SortedCanvases();
    int64_t passes() const { return passes_; }

private:
    friend class Canvas;
    friend class UiBehaviour;
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void CanvasOrderChanged() { sortedDirty_ = true; }
    void AddWatcher(UiBehaviour* behaviour);
    void RemoveWatcher(UiBehaviour* behaviour);
    void ResizeRootCanvases();
    void CheckChildren();

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    struct LayeredCanvas {
        int layer;
        Canvas* canvas;
    };
    std::vector<LayeredCanvas> layered_;
    bool sortedDirty_ = true;
    std::vector<UiBehaviour*> watchers_;
    std::vector<Ref<RectTransform>> pending_;
    std::vector<Ref<RectTransform>> building_;
    int screenWidth_ = -1, screenHeight_ = -1;
    int64_t passes_ = 0;
    Subscription pass_;
};

}  // namespace Engine
