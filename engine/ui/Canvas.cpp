/*
 * Finds, by walking up the node tree, which canvas a node draws on, which canvas orders it, how
 * far groups fade it and what masks leave open. The walks keep no cache: they read the components
 * afresh, so a moved node or a changed field shows at the next call. Canvases join UiSystem when
 * enabled and leave it when disabled or destroyed, and a root canvas fits itself to the screen
 * just after joining. The layer names and the order counter are static state shared by all
 * canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}

// Raised before use, so the first canvas gets 1 and an order_ of 0 means none was given yet.
uint64_t nextCanvasOrder = 0;

}  // namespace

// --- sorting layers ---------------------------------------------------------------

void SortingLayers::Set(std::vector<std::string> names) {
    // A list that already has "Default" keeps its own order: {"Back", "Default"} stays as it is
    // and "Default" has index 1, while {"Back"} becomes {"Default", "Back"}.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::names() {
    return Layers();
}

int SortingLayers::IndexOf(const std::string& name) {
    const auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : int(it - layers.begin());
}

// --- canvas ---------------------------------------------------------------------------

Canvas::~Canvas() {
    // Still set when the canvas is destroyed without OnDisable having run; UiSystem would then
    // keep a pointer to a dead canvas. Peek can give null, and then there is no list to leave.
    if (registered_)
        if (UiSystem* system = UiSystem::Peek())
            system->RemoveCanvas(this);
}

// Disabled canvases are passed over, so disabling one hands its subtree to the next enabled canvas
// above it.
Canvas* Canvas::Of(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (Canvas* canvas = n->GetComponent<Canvas>(); canvas && canvas->enabled())
            return canvas;
    return nullptr;
}

Canvas* Canvas::parentCanvas() const {
    // Starts at the parent node, since starting at its own would find this canvas itself. A canvas
    // without a node, or on a node without a parent, counts as a root.
    return node() && node()->parent() ? Of(node()->parent()) : nullptr;
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* canvas = this;
    while (Canvas* parent = canvas->parentCanvas())
        canvas = parent;
    // The walk may end at this canvas, which is const here; the cast lets callers get the same
    // mutable pointer in both cases.
    return const_cast<Canvas*>(canvas);
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* canvas = this;
    // The canvas's own flag is tested first, so an overriding canvas returns itself without
    // looking up. Otherwise the walk stops at the first ancestor that overrides, or at the root.
    while (!canvas->overrideSorting) {
        const Canvas* parent = canvas->parentCanvas();
        if (parent == nullptr)
            break;
        canvas = parent;
    }
    return canvas;
}

int Canvas::sortingLayerIndex() const {
    const int index = SortingLayers::IndexOf(sortingLayerName);
    // An unknown layer name sorts with the bottom layer instead of failing.
    return index < 0 ? 0 : index;
}

float Canvas::scaleFactor() const {
    // A nested canvas has no scale of its own. The call goes to a canvas without a parent, so it
    // recurses one level at most.
    if (!isRootCanvas())
        return rootCanvas()->scaleFactor();
    float factor = 1;
    if (scaleMode == ScaleMode::ConstantPixelSize) {
        factor = constantScaleFactor;
    } else {
        const DeviceFacts& facts = Device::facts();
        const float w = float(facts.screenWidth), h = float(facts.screenHeight);
        // Keeps both quotients positive for log2. If a size is zero or negative, the factor stays
        // 1.
        if (referenceResolution.x > 0 && referenceResolution.y > 0 && w > 0 && h > 0) {
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logWidth = std::log2(w / referenceResolution.x);
            const float logHeight = std::log2(h / referenceResolution.y);
            // Blending the logarithms makes doubling and halving weigh the same. A 2160x1920
            // screen against 1080x1920 gives logs 1 and 0: match 0 yields 2, match 1 yields 1, and
            // match 0.5 yields 2^0.5, about 1.41.
            factor = std::exp2(Lerp(logWidth, logHeight, match));
        }
    }
    // A scale from design data that is zero, negative or not finite would
    // collapse the whole screen; it draws at 1 instead.
    return std::isfinite(factor) && factor > 1e-4f ? factor : 1.0f;
}

// The sorting fields are public and writing them notifies nobody, so call this after changing
// them.
void Canvas::SortingChanged() {
    if (UiSystem* system = UiSystem::Peek())
        system->CanvasOrderChanged();
}

void Canvas::OnEnable() {
    UiBehaviour::OnEnable();
    // Given at the first enabling and kept from then on, so switching a canvas off and on does not
    // move it among canvases with equal layer and order.
    if (order_ == 0)
        order_ = ++nextCanvasOrder;
    UiSystem::Get().AddCanvas(this);
    registered_ = true;
    if (isRootCanvas()) {
        const DeviceFacts& facts = Device::facts();
        FitScreen(facts.screenWidth, facts.screenHeight);
    }
}

void Canvas::OnDisable() {
    if (registered_)
        if (UiSystem* system = UiSystem::Peek())
            system->RemoveCanvas(this);
    // Cleared so that the destructor does not remove the canvas a second time.
    registered_ = false;
    UiBehaviour::OnDisable();
}

// Dividing the size by the scale cancels localScale: a 2160x3840 screen at scale 2 gets a
// 1080x1920 rectangle that still covers every pixel. The division needs no check, because
// scaleFactor returns nothing at or below 1e-4.
void Canvas::FitScreen(int width, int height) {
    RectTransform* rect = rectTransform();
    if (rect == nullptr)
        rect = node()->AddComponent<RectTransform>();
    const float s = scaleFactor();
    GetTransform(node())->localScale = {s, s, 1};
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({float(width) / s, float(height) / s});
    rect->SetAnchoredPosition({float(width) / 2, float(height) / 2});
}

void Canvas::RegisterFields() {
    // The defaults repeat the member initialisers of the class; change both together.
    Fields::Register<Canvas, SerializableComponent>(
        "Canvas", {Fields::Field("overrideSorting", &Canvas::overrideSorting, false),
                   Fields::Field("sortingOrder", &Canvas::sortingOrder, 0),
                   Fields::Field("sortingLayerName", &Canvas::sortingLayerName, std::string("Default")),
                   EnumField<2>("scaleMode", &Canvas::scaleMode, ScaleMode::ConstantPixelSize),
                   Fields::Field("constantScaleFactor", &Canvas::constantScaleFactor, 1.0f),
                   Fields::Field("referenceResolution", &Canvas::referenceResolution, Vector2{1080, 1920}),
                   Fields::Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, 0.0f)});
}

void GraphicRaycaster::RegisterFields() {
    Fields::Register<GraphicRaycaster, SerializableComponent>("GraphicRaycaster", {});
}

// --- canvas group -------------------------------------------------------------------

float CanvasGroup::AlphaOf(const Node* node) {
    float alpha = 1;
    for (const Node* n = node; n; n = n->parent())
        if (const CanvasGroup* group = n->GetComponent<CanvasGroup>(); group && group->enabled()) {
            // A value that is not finite counts as 0 and hides the subtree. Two nested groups at
            // 0.5 give 0.25. Builder::Visit applies the same rule on its way down, and the two
            // must agree because a layer's walk starts from this result.
            alpha *= std::isfinite(group->alpha) ? std::clamp(group->alpha, 0.0f, 1.0f) : 0.0f;
            if (group->ignoreParentGroups)
                break;
        }
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (const CanvasGroup* group = n->GetComponent<CanvasGroup>(); group && group->enabled()) {
            // Tested before ignoreParentGroups, so a group that ignores its parents still applies
            // its own flag; it just shields the node from the groups above.
            if (!group->interactable)
                return false;
            if (group->ignoreParentGroups)
                break;
        }
    return true;
}

bool CanvasGroup::BlocksRaycasts(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (const CanvasGroup* group = n->GetComponent<CanvasGroup>(); group && group->enabled()) {
            if (!group->blocksRaycasts)
                return false;
            if (group->ignoreParentGroups)
                break;
        }
    return true;
}

void CanvasGroup::RegisterFields() {
    Fields::Register<CanvasGroup, SerializableComponent>(
        "CanvasGroup", {Fields::Field("alpha", &CanvasGroup::alpha, 1.0f),
                        Fields::Field("interactable", &CanvasGroup::interactable, true),
                        Fields::Field("blocksRaycasts", &CanvasGroup::blocksRaycasts, true),
                        Fields::Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, false)});
}

// --- masks ------------------------------------------------------------------------------

bool RectMask2D::ClipOf(const Node* node, Rect& clip) {
    // clip is written only once a mask is found; when the result is false the caller's rectangle
    // is left as it was.
    bool clipped = false;
    for (const Node* n = node; n; n = n->parent()) {
        const RectMask2D* mask = n->GetComponent<RectMask2D>();
        if (mask == nullptr || !mask->enabled())
            continue;
        const RectTransform* rect = n->GetComponent<RectTransform>();
        if (rect == nullptr)
            continue;
        const Rect bounds = rect->WorldBounds();
        if (!clipped) {
            clip = bounds;
            clipped = true;
        } else {
            const float xMin = std::max(clip.xMin(), bounds.xMin()),
                        yMin = std::max(clip.yMin(), bounds.yMin());
            const float xMax = std::min(clip.xMax(), bounds.xMax()),
                        yMax = std::min(clip.yMax(), bounds.yMax());
            // Masks that do not overlap give an empty rectangle, not a negative size: spans 0..10
            // and 20..30 give xMin 20 and xMax 10, which is raised to 20. The result is still
            // true, since everything is clipped away.
            clip = Rect::MinMax(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
        }
    }
    return clipped;
}

void RectMask2D::RegisterFields() {
    Fields::Register<RectMask2D, SerializableComponent>("RectMask2D", {});
}

}  // namespace Engine
