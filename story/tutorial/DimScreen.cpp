/*
 * Lifts scene nodes onto a dim overlay so they stand out, and later returns them to their old
 * places. A lift leaves a placeholder in the node's slot, waits, moves the node under the overlay,
 * waits again and corrects its position. Its record sits in _inFlight during those steps and moves
 * to _references when Landed runs, so removeDim can undo finished and half-done lifts alike.
 * PlotPointDialog holds the current overlay node, and the installed hooks supply its blueprint and
 * parent and are told when a node is lifted or put back.
 */
#include "story/tutorial/DimScreen.h"

#include <algorithm>

#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "story/PlotPointDialog.h"

namespace {

// Returns a reference to the shared slot, which is how SetHooks replaces the hooks by assigning
// through it.
DimScreen::Hooks& InstalledHooks() {
    return Engine::Wired<DimScreen::Hooks>("story");
}

Engine::Transform* TransformOf(const Engine::Node* node) {
    return node ? node->GetComponent<Engine::Transform>() : nullptr;
}

// A null node or one without a transform gives the zero vector, so callers need no check of their
// own.
Engine::Vector3 WorldPosition(const Engine::Node* node) {
    const Engine::Transform* transform = TransformOf(node);
    return transform ? transform->position() : Engine::Vector3{};
}

void SetWorldPosition(Engine::Node* node, const Engine::Vector3& position) {
    if (Engine::Transform* transform = TransformOf(node))
        transform->SetPosition(position);
}

// The design data's overlay; a plain one when the data names none or it
// cannot be built.
Engine::Node* MakeOverlay() {
    const auto& hooks = InstalledHooks();
    if (hooks.blueprint) {
        if (const std::shared_ptr<Engine::Blueprint> blueprint = hooks.blueprint()) {
            std::string error;
            if (Engine::Node* made = Engine::Documents::Instantiate(*blueprint, nullptr, &error)) {
                // A blueprint node is accepted only with a DimScreen on it, because callers fetch
                // that component from the node returned here. If it names no image, the Image on
                // the same node is used. A node without the component is destroyed before the
                // plain overlay is built, so it is not left behind in the scene.
                if (auto* dim = made->GetComponent<DimScreen>()) {
                    if (dim->dimImage() == nullptr)
                        dim->SetDimImage(made->GetComponent<Engine::Image>());
                    return made;
                }
                Engine::Log(Engine::LogType::Error, "[DimScreen] the dim blueprint has no DimScreen");
                Engine::Node::Destroy(made);
            } else {
                Engine::Log(Engine::LogType::Error, "[DimScreen] the dim blueprint was refused: " + error);
            }
        }
    }
    Engine::Node* node = Engine::Node::Create("DimScreen");
    auto* rect = node->AddComponent<Engine::RectTransform>();
    rect->Stretch();
    auto* image = node->AddComponent<Engine::Image>();
    image->color = DimScreen::DIM_SCREEN_DEFAULT_COLOUR();
    node->AddComponent<DimScreen>()->SetDimImage(image);
    return node;
}

void CopyLayoutElement(const Engine::LayoutElement& from, Engine::Node* to) {
    auto* copy = to->AddComponent<Engine::LayoutElement>();
    copy->SetIgnoreLayout(from.ignoreLayout());
    copy->SetMinWidth(from.minWidth());
    copy->SetMinHeight(from.minHeight());
    copy->SetPreferredWidth(from.preferredWidth());
    copy->SetPreferredHeight(from.preferredHeight());
    copy->SetFlexibleWidth(from.flexibleWidth());
    copy->SetFlexibleHeight(from.flexibleHeight());
}

// Centred anchors, the recorded size and the recorded world position: a
// stretched element keeps its size out of its old parent.
void SetOriginalTransformValues(Engine::Node* element, Engine::Vector2 size,
                                const Engine::Vector3& position) {
    // Anchors come first because the size calls work against the current anchors. An element
    // stretched across a 400-wide parent would grow to 1000 under a 1000-wide overlay; with both
    // anchors at 0.5 it can be set to its recorded 400. The world position is written last, since
    // the changes before it can shift the rect.
    if (Engine::RectTransform* rect = Engine::RectTransform::Of(element)) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.x);
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, size.y);
    }
    SetWorldPosition(element, position);
}

}  // namespace

// The sort values mean something only when hadCanvas is true; otherwise they are 0 and an empty
// name, and PutBack does not write them.
DimScreen::Reference::Reference(Engine::Node* node, int sortOrder, std::string sortLayer, bool hadCanvas)
    : _node(node), _sortOrder(sortOrder), _sortLayer(std::move(sortLayer)), _hadCanvas(hadCanvas) {}

void DimScreen::RegisterType() {
    static const bool once = [] {
        Engine::Fields::Register<DimScreen, Engine::SerializableComponent>("DimScreen", {});
        return true;
    }();
    (void)once;
}

void DimScreen::SetHooks(Hooks hooks) {
    InstalledHooks() = std::move(hooks);
}

DimScreen* DimScreen::GetOrCreateDimScreen() {
    if (DimScreen* existing = GetDimScreen())
        return existing;
    Engine::Node* overlay = MakeOverlay();
    PlotPointDialog::SetDimScreen(overlay);
    const auto& hooks = InstalledHooks();
    // Index 0 makes the overlay the container's first child, so it is drawn before, and so
    // beneath, its siblings. Without a container the overlay stays unparented but is still
    // registered with PlotPointDialog.
    if (Engine::Node* container = hooks.effectsContainer ? hooks.effectsContainer() : nullptr) {
        overlay->SetParent(container);
        overlay->SetSiblingIndex(0);
    }
    return overlay->GetComponent<DimScreen>();
}

DimScreen* DimScreen::GetDimScreen() {
    Engine::Node* overlay = PlotPointDialog::dimScreen();
    DimScreen* dim = overlay ? overlay->GetComponent<DimScreen>() : nullptr;
    // While removeDim is putting elements back its overlay is still registered. The _removed test
    // hides it during that time, so a new lift does not attach to an overlay about to be
    // destroyed.
    return dim != nullptr && !dim->_removed ? dim : nullptr;
}

bool DimScreen::IsActive() {
    // Checks the registered node alone, so unlike GetDimScreen it still reports true while
    // removeDim is returning elements.
    return PlotPointDialog::dimScreen() != nullptr;
}

void DimScreen::SetDimColour(Engine::Color colour) {
    DimScreen* dim = GetDimScreen();
    Engine::Image* image = dim ? dim->dimImage() : nullptr;
    if (image == nullptr)
        return;
    image->color = colour;
    // A colour whose alpha is at or below the threshold switches the image off, so a nearly clear
    // dim is not drawn. A later, stronger colour switches it on again.
    image->SetEnabled(colour.a > DIM_SCREEN_IMAGE_ENABLE_TRHESHOLD);
}

void DimScreen::ResetDimColour() {
    SetDimColour(DIM_SCREEN_DEFAULT_COLOUR());
}

void DimScreen::OnEnable() {
    // Forgets the records without returning anything to its place, so it relies on no element
    // being lifted at this point.
    _references.clear();
    _inFlight.clear();
}

DimScreen::Reference DimScreen::duplicateAndCreateReference(Engine::Node* element) {
    // Read before the placeholder exists, because inserting it moves the element along. With the
    // element at index 2, the placeholder takes 2 and the element becomes 3; once the element
    // leaves, the placeholder still marks slot 2.
    const int siblingIndex = element->GetSiblingIndex();
    const Engine::Transform* transform = TransformOf(element);
    const Engine::Vector3 scale = transform ? transform->localScale : Engine::Vector3{1, 1, 1};
    int sortOrder = 0;
    std::string sortLayer;
    Engine::Canvas* canvas = element->GetComponent<Engine::Canvas>();
    if (canvas != nullptr) {
        // The old sorting is saved before it is overwritten, as PutBack has no other source for
        // it. The element's own canvas goes to the effects layer here, before the element changes
        // parent.
        sortOrder = canvas->sortingOrder;
        sortLayer = canvas->sortingLayerName;
        canvas->sortingOrder = 1;
        canvas->sortingLayerName = kEffectsLayer;
        canvas->SortingChanged();
    }
    Engine::Node* duplicate = Engine::Node::Create(element->name() + " (placeholder)", element->parent());
    auto* rect = duplicate->AddComponent<Engine::RectTransform>();
    const Engine::RectTransform* elementRect = Engine::RectTransform::Of(element);
    // The pivot is set before the position, because a rect's position is that of its pivot.
    if (elementRect != nullptr)
        rect->SetPivot(elementRect->pivot());
    SetWorldPosition(duplicate, WorldPosition(element));
    duplicate->SetSiblingIndex(siblingIndex);
    if (Engine::Transform* placed = TransformOf(duplicate))
        placed->localScale = scale;
    if (elementRect != nullptr)
        rect->SetSizeDelta(elementRect->sizeDelta());
    // Copies the layout settings so that a layout group in the old parent keeps the same space
    // reserved and the neighbours do not close the gap.
    if (const auto* layout = element->GetComponent<Engine::LayoutElement>())
        CopyLayoutElement(*layout, duplicate);
    return Reference(duplicate, sortOrder, std::move(sortLayer), canvas != nullptr);
}

void DimScreen::saveReferences(Engine::Node* element, Reference reference) {
    // The first record wins. On a repeated lift the element already sits under the overlay with
    // raised sorting, so a second record would take those for its original place and values.
    const auto known = std::find_if(_references.begin(), _references.end(),
                                    [element](const auto& entry) { return entry.first.Get() == element; });
    if (known == _references.end())
        _references.emplace_back(element, std::move(reference));
}

void DimScreen::Place(Engine::Node* element, Engine::Node* duplicate) {
    // The position is taken from the placeholder, not the element, since the placeholder is still
    // under the old parent's layout and shows where the element belongs on screen.
    element->SetParent(node());
    SetWorldPosition(element, WorldPosition(duplicate));
}

Engine::RoutineHandle DimScreen::createDuplicateAndSetDim(Engine::Node* element, bool shouldCenterAnchors) {
    return StartRoutine(createDuplicate(element, shouldCenterAnchors));
}

Engine::RoutineHandle DimScreen::createDuplicatesAndSetDim(std::vector<Engine::Node*> elements) {
    return StartRoutine(createDuplicates(std::move(elements)));
}

Engine::Routine DimScreen::createDuplicate(Engine::Node* given, bool shouldCenterAnchors) {
    // The raw pointer may dangle after a suspension, so the routine keeps a Ref and tests it after
    // both yields.
    const Engine::Ref<Engine::Node> element(given);
    if (_removed || !element)
        co_return;
    const Engine::RectTransform* rect = Engine::RectTransform::Of(given);
    // Size and position are measured while the element is still under its old parent; after the
    // move a stretched rect would report a size taken from the overlay.
    const Engine::Vector2 size = rect ? rect->size() : Engine::Vector2{};
    const Engine::Vector3 position = WorldPosition(given);
    // Recorded before the first yield, so a removeDim that comes during the lift can find the
    // placeholder and the old sorting.
    _inFlight.emplace_back(element, duplicateAndCreateReference(given));
    const Engine::Ref<Engine::Node> duplicate(_inFlight.back().second.node());
    co_yield nullptr;
    // Leaving here keeps the entry in _inFlight if an element or placeholder has died; removeDim
    // clears up what is left of the pair.
    if (_removed || !element || !duplicate)
        co_return;
    Place(element.Get(), duplicate.Get());
    if (shouldCenterAnchors)
        SetOriginalTransformValues(element.Get(), size, position);
    co_yield nullptr;
    if (_removed || !element || !duplicate)
        co_return;
    // Applied a second time because layout may have run since the move. Centred elements return to
    // the recorded position, the others to wherever the placeholder is now.
    if (shouldCenterAnchors)
        SetOriginalTransformValues(element.Get(), size, position);
    else
        SetWorldPosition(element.Get(), WorldPosition(duplicate.Get()));
    Landed(element.Get(), duplicate.Get());
}

Engine::Routine DimScreen::createDuplicates(std::vector<Engine::Node*> given) {
    // Holds its own references instead of pointers into _inFlight, whose storage can move as
    // entries are added and whose entries are erased as lifts land.
    std::vector<std::pair<Engine::Ref<Engine::Node>, Engine::Ref<Engine::Node>>> made;
    for (Engine::Node* element : given)
        if (element != nullptr) {
            _inFlight.emplace_back(element, duplicateAndCreateReference(element));
            made.emplace_back(element, _inFlight.back().second.node());
        }
    co_yield nullptr;
    if (_removed)
        co_return;
    // The placeholders were all made before the yield, so the whole group moves in one step. A
    // pair that lost a member is skipped and the rest carry on.
    for (const auto& pair : made)
        if (pair.first && pair.second)
            Place(pair.first.Get(), pair.second.Get());
    co_yield nullptr;
    if (_removed)
        co_return;
    for (const auto& pair : made) {
        Engine::Node* element = pair.first.Get();
        Engine::Node* duplicate = pair.second.Get();
        if (element == nullptr || duplicate == nullptr)
            continue;
        SetWorldPosition(element, WorldPosition(duplicate));
        if (Engine::Transform* placed = TransformOf(duplicate))
            if (const Engine::Transform* original = TransformOf(element))
                placed->localScale = original->localScale;
        Landed(element, duplicate);
    }
}

Engine::Node* DimScreen::GetDuplicate(const Engine::Node* element) const {
    // Searches landed lifts only; an element still in flight gives null.
    for (const auto& [lifted, reference] : _references)
        if (lifted.Get() == element)
            return reference.node();
    return nullptr;
}

std::vector<Engine::Node*> DimScreen::liftedElements() const {
    std::vector<Engine::Node*> elements;
    for (const auto& entry : _references)
        if (Engine::Node* element = entry.first.Get())
            elements.push_back(element);
    return elements;
}

Engine::Node* DimScreen::FindLifted(const Engine::Node* element) const {
    for (const auto& entry : _references) {
        Engine::Node* lifted = entry.first.Get();
        // Walks from the element up through its parents, so a button inside a lifted panel returns
        // the panel, and a lifted element returns itself.
        for (const Engine::Node* at = element; lifted != nullptr && at != nullptr; at = at->parent())
            if (at == lifted)
                return lifted;
    }
    return nullptr;
}

void DimScreen::PutBack(Entry& entry) {
    Engine::Node* element = entry.first.Get();
    const Reference& reference = entry.second;
    if (element == nullptr) {
        if (Engine::Node* duplicate = reference.node())
            Engine::Node::Destroy(duplicate);
        return;
    }
    if (Engine::Node* duplicate = reference.node()) {
        // An element still in its old place, as when a lift is cut short before its move, is not
        // reparented; its sorting is still restored below.
        if (element->parent() == node()) {
            // The index is read before the element comes back. With the placeholder at 2, the
            // element is inserted at 2 and pushes it to 3, and destroying the placeholder then
            // leaves the original order.
            const int index = duplicate->GetSiblingIndex();
            const Engine::Vector3 position = WorldPosition(element);
            element->SetParent(duplicate->parent());
            SetWorldPosition(element, position);
            element->SetSiblingIndex(index);
        }
    }
    if (reference.hadCanvas())
        if (Engine::Canvas* canvas = element->GetComponent<Engine::Canvas>()) {
            canvas->sortingOrder = reference.sortOrder();
            canvas->sortingLayerName = reference.sortLayer();
            canvas->SortingChanged();
        }
    if (const auto& putBack = InstalledHooks().putBack)
        putBack(element);
    // Asked for again instead of reusing the earlier pointer, because the putBack hook has run in
    // between and may have changed the scene.
    if (Engine::Node* duplicate = reference.node())
        Engine::Node::Destroy(duplicate);
}

void DimScreen::Landed(Engine::Node* element, const Engine::Node* duplicate) {
    // Matches on both nodes, since one element can have two lifts in flight with different
    // placeholders.
    const auto it = std::find_if(_inFlight.begin(), _inFlight.end(), [&](const Entry& entry) {
        return entry.first.Get() == element && entry.second.node() == duplicate;
    });
    if (it == _inFlight.end())
        return;
    // Moved out before the erase, which destroys the entry. The lifted hook then runs before the
    // record is saved, so it is given the placeholder directly: GetDuplicate does not find it yet.
    Reference reference = std::move(it->second);
    _inFlight.erase(it);
    if (const auto& lifted = InstalledHooks().lifted)
        lifted(element, reference.node());
    saveReferences(element, std::move(reference));
}

void DimScreen::removeDim() {
    if (_removed)
        return;
    // Set first, so a second call, even one from a hook, returns at once, and a suspended lift
    // stops when it next resumes.
    _removed = true;
    std::vector<Entry> entries;
    // The records move to a local list, so a hook that reaches back into this object during
    // PutBack cannot disturb the loop.
    entries.swap(_references);
    for (Entry& entry : _inFlight)
        entries.push_back(std::move(entry));
    _inFlight.clear();
    for (Entry& entry : entries)
        PutBack(entry);
    // Cleared only if it still names this overlay; a hook may have created and registered a new
    // one meanwhile. The node is destroyed last, because destroying it earlier would take the
    // elements still parented to it along.
    if (PlotPointDialog::dimScreen() == node())
        PlotPointDialog::SetDimScreen(nullptr);
    Engine::Node::Destroy(node());
}
