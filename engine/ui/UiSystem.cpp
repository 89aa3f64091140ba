#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/host/HostAccess.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PerRuntime.h"
#include "engine/ui/UiBehaviour.h"

namespace Engine {

namespace {

// Rounds of rebuilds one pass runs when rebuilds mark more; what is left
// waits for the next frame, so a layout that never settles cannot hang it.
constexpr int kMaxRebuildRounds = 4;

// Whether the rectangle's node has an enabled layout group (or any layout controller).
bool HasEnabled(const RectTransform& rect, bool group) {
    const RectTransform::LayoutParts& parts = rect.layoutParts();
    if (group) {
        for (const Component* c : parts.groups)
            if (c->enabled() && !c->IsDestroyRequested())
                return true;
        return false;
    }
    for (const auto& [c, controller] : parts.controllers)
        if (c->enabled() && !c->IsDestroyRequested())
            return true;
    return false;
}

size_t Depth(const Node* node) {
    size_t depth = 0;
    for (const Node* n = node->parent(); n; n = n->parent())
        ++depth;
    return depth;
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) {
    canvases_.reserve(16);
    sorted_.reserve(16);
    layered_.reserve(16);
    pending_.reserve(64);
    building_.reserve(64);
    pass_ = HostAccess(runtime).OnPhase(FramePhase::LateUpdate).Subscribe([this] { RunPass(); });
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get() {
    return PerRuntime<UiSystem>::Get();
}

UiSystem* UiSystem::Peek() {
    return PerRuntime<UiSystem>::Peek();
}

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
    std::erase(sorted_, canvas);
}

void UiSystem::AddWatcher(UiBehaviour* behaviour) {
    if (std::find(watchers_.begin(), watchers_.end(), behaviour) == watchers_.end())
        watchers_.push_back(behaviour);
}

void UiSystem::RemoveWatcher(UiBehaviour* behaviour) {
    std::erase(watchers_, behaviour);
}

const std::vector<Canvas*>& UiSystem::SortedCanvases() {
    // Sorted afresh at every call (the sorting fields are plain fields), the
    // layer looked up by its name once per canvas rather than per comparison:
    // the draw list asks in every frame.
    layered_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->sortingCanvas() == canvas)
            layered_.push_back({canvas->sortingLayerIndex(), canvas});
    std::sort(layered_.begin(), layered_.end(), [](const LayeredCanvas& a, const LayeredCanvas& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.canvas->creationOrder() < b.canvas->creationOrder();
    });
    sorted_.clear();
    for (const LayeredCanvas& entry : layered_)
        sorted_.push_back(entry.canvas);
    return sorted_;
}

void UiSystem::RunPass() {
    ++passes_;
    ResizeRootCanvases();
    CheckChildren();
    RebuildLayouts();
}

void UiSystem::ResizeRootCanvases() {
    const DeviceFacts& facts = Device::facts();
    if (facts.screenWidth == screenWidth_ && facts.screenHeight == screenHeight_)
        return;
    screenWidth_ = facts.screenWidth;
    screenHeight_ = facts.screenHeight;
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (canvases_[i]->isRootCanvas())
            canvases_[i]->FitScreen(screenWidth_, screenHeight_);
}

void UiSystem::CheckChildren() {
    // By index: a handler may add or remove watchers.
    for (size_t i = 0; i < watchers_.size(); ++i) {
        UiBehaviour* watcher = watchers_[i];
        const uint64_t signature = watcher->ChildSignature();
        if (signature == watcher->childSignature_)
            continue;
        watcher->childSignature_ = signature;
        watcher->OnTransformChildrenChanged();
    }
}

void UiSystem::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect == nullptr || rect->node() == nullptr || rect->IsDestroyRequested())
        return;
    RectTransform* root = rect;
    for (;;) {
        Node* parent = root->node()->parent();
        if (parent == nullptr || !parent->activeInHierarchy())
            break;
        RectTransform* parentRect = RectTransform::Of(parent);
        if (parentRect == nullptr || !HasEnabled(*parentRect, true))
            break;
        root = parentRect;
    }
    if (root == rect && !HasEnabled(*rect, false))
        return;
    // While a rebuild runs, the layouts it is building mark themselves as it
    // sets their rectangles: those marks are already being served.
    for (const auto& queued : building_)
        if (queued.Get() == root)
            return;
    for (const auto& queued : pending_)
        if (queued.Get() == root)
            return;
    pending_.emplace_back(root);
}

void UiSystem::RebuildLayouts() {
    for (int round = 0; round < kMaxRebuildRounds && !pending_.empty(); ++round) {
        building_.swap(pending_);
        // Outermost first: an outer layout may resize an inner one.
        std::sort(building_.begin(), building_.end(),
                  [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
                      const RectTransform* ra = a.Get();
                      const RectTransform* rb = b.Get();
                      if (!ra || !rb)
                          return ra != nullptr && rb == nullptr;
                      return Depth(ra->node()) < Depth(rb->node());
                  });
        for (size_t i = 0; i < building_.size(); ++i) {
            RectTransform* rect = building_[i].Get();
            if (rect && !rect->IsDestroyRequested() && rect->node()->activeInHierarchy())
                LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        }
        building_.clear();
    }
    if (!pending_.empty())
        Log(LogType::Warning, "[UI] Layouts still changing after " + std::to_string(kMaxRebuildRounds) +
                                  " rebuilds in one frame; the rest waits for the next frame");
}

}  // namespace Engine
