/*
 * Finds a stage's slots and shots by name and picks the speech bubble for a line. Initialize
 * indexes the slots and shots, then finds the outermost shots, which depend on the shot index;
 * Awake indexes the slots alone. SetDialogueForSlot clears the bubbles, looks the slot up,
 * measures where it stands across the root canvas and lets ChooseBubble decide between its own
 * bubble, an off-screen one and none. The foreground and continue calls do nothing when their node
 * is absent. StagePicture puts a sprite on its node's image.
 */
#include "story/stage/PlotPointTemplate.h"

#include <cmath>
#include <limits>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

namespace {

constexpr const char* kTail = "Tail";

void SetScale(Engine::Node* node, const Engine::Vector3& scale) {
    if (Engine::Transform* transform = Engine::GetTransform(node))
        transform->localScale = scale;
}

float LocalX(Engine::Node* node) {
    const Engine::Transform* transform = Engine::GetTransform(node);
    return transform ? transform->localPosition.x : 0.0f;
}

}  // namespace

// The edges themselves count as on screen: 0.0 and 1.0 give Own. At 1.2, with entries (Normal,
// Left) and (Normal, Right), a Normal line passes over index 0 and returns Offscreen with index 1.
// When no entry matches, the answer is None and not the slot's own bubble, so the line shows
// nowhere.
PlotPointTemplate::BubbleChoice PlotPointTemplate::ChooseBubble(
    double viewportX, bool useOffscreenSpeechBubbles, OffscreenBubbleType type,
    const std::vector<OffscreenBubble>& offscreenBubbles) {
    const bool right = viewportX > 1.0;  // false for NaN
    const bool left = viewportX < 0.0;
    if (useOffscreenSpeechBubbles && (right || left)) {
        const Orientation edge = right ? Orientation::Right : Orientation::Left;
        for (size_t i = 0; i < offscreenBubbles.size(); ++i)
            if (offscreenBubbles[i].Equals(type, edge))
                return {BubbleChoice::Kind::Offscreen, i};
        return {BubbleChoice::Kind::None, 0};
    }
    return {BubbleChoice::Kind::Own, 0};
}

// Spreads the travel evenly around zero. A width of 2400 and a margin of 400 leave a travel of
// 2000, so 0 gives -1000, 0.5 gives 0 and 1 gives 1000. A fraction outside 0 to 1 is not clamped.
float PlotPointTemplate::ForegroundParallaxX(float layerWidth, float percentageFromLeft, float marginFactor) {
    const float travel = layerWidth - marginFactor;
    return travel * percentageFromLeft - travel * 0.5f;
}

void PlotPointTemplate::Awake() {
    BuildSlotLookup();
}

// Stores indices and not pointers, so the lookup stays usable when _slots reallocates. Each call
// starts from scratch, so Initialize picks up slots changed since Awake.
void PlotPointTemplate::BuildSlotLookup() {
    _slotsLookup.clear();
    for (size_t i = 0; i < _slots.size(); ++i)
        if (!_slots[i]._name.empty())
            _slotsLookup.emplace(_slots[i]._name, i);  // the first of a name stays
}

void PlotPointTemplate::Initialize() {
    BuildSlotLookup();
    // Has to run before the boundary shots are computed: they skip a node the lookup does not
    // answer with, so an empty lookup would leave both ends null.
    BuildShotLookup();
    CalculateBoundaryShots();
}

// Builds on first use, so HasShot and LookupShot also work before Initialize. Entries added to
// _shots after that do not reach the lookup.
void PlotPointTemplate::BuildShotLookup() {
    if (_shotsBuilt)
        return;
    _shotsBuilt = true;
    for (const Engine::NodeReference& shot : _shots)
        if (Engine::Node* node = shot.Get())
            _shotsLookup.emplace(node->name(), node);
}

void PlotPointTemplate::CalculateBoundaryShots() {
    _leftmostShot = nullptr;
    _rightmostShot = nullptr;
    for (const Engine::NodeReference& shot : _shots) {
        Engine::Node* node = shot.Get();
        if (node == nullptr)
            continue;
        // Only the shots the lookup answers with (the first of a name).
        const auto it = _shotsLookup.find(node->name());
        if (it == _shotsLookup.end() || it->second.Get() != node)
            continue;
        // Strict comparisons keep the earlier shot on a tie, and a lone shot becomes both ends.
        // Shots at x -800, 0 and 950 give -800 as the leftmost and 950 as the rightmost. The
        // positions are local, so they compare meaningfully only under a common parent.
        const float x = LocalX(node);
        if (!_leftmostShot || x < LocalX(_leftmostShot.Get()))
            _leftmostShot = node;
        if (!_rightmostShot || x > LocalX(_rightmostShot.Get()))
            _rightmostShot = node;
    }
}

bool PlotPointTemplate::HasSlot(const std::string& name) const {
    return _slotsLookup.count(name) > 0;
}

// The index is checked against the size because _slots is public and may have shrunk since the
// lookup was built. The returned pointer leads into _slots and is good only until that vector
// reallocates.
PlotPointTemplate::Slot* PlotPointTemplate::GetSlot(const std::string& name) {
    const auto it = _slotsLookup.find(name);
    if (it == _slotsLookup.end() || it->second >= _slots.size()) {
        Engine::Log(Engine::LogType::Error, "[PlotPointTemplate] the stage has no slot \"" + name + "\"");
        return nullptr;
    }
    return &_slots[it->second];
}

// Lists the entries as authored, so unnamed and repeated slots appear here although the lookup
// leaves them out.
std::vector<std::string> PlotPointTemplate::slotNames() const {
    std::vector<std::string> names;
    for (const Slot& slot : _slots)
        names.push_back(slot._name);
    return names;
}

std::vector<std::string> PlotPointTemplate::shots() const {
    std::vector<std::string> names;
    for (const Engine::NodeReference& shot : _shots)
        if (const Engine::Node* node = shot.Get())
            names.push_back(node->name());
    return names;
}

bool PlotPointTemplate::HasShot(const std::string& name) {
    BuildShotLookup();
    const auto it = _shotsLookup.find(name);
    return it != _shotsLookup.end() && it->second.Get() != nullptr;
}

Engine::Node* PlotPointTemplate::LookupShot(const std::string& name) {
    BuildShotLookup();
    const auto it = _shotsLookup.find(name);
    Engine::Node* shot = it == _shotsLookup.end() ? nullptr : it->second.Get();
    if (shot == nullptr)
        Engine::Log(Engine::LogType::Error, "[PlotPointTemplate] the stage has no shot \"" + name + "\"");
    return shot;
}

double PlotPointTemplate::SlotViewportX(const Slot& slot) const {
    Engine::Node* root = slot.nodeRoot();
    const Engine::Canvas* canvas = root ? Engine::Canvas::Of(root) : nullptr;
    // A slot may sit under a nested canvas, whose own bounds are not the whole view, so the
    // measure is taken on the root canvas.
    if (canvas != nullptr)
        canvas = canvas->rootCanvas();
    const Engine::RectTransform* view = canvas ? Engine::RectTransform::Of(canvas->node()) : nullptr;
    const Engine::Transform* transform = root ? Engine::GetTransform(root) : nullptr;
    if (view == nullptr || transform == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    const Engine::Rect bounds = view->WorldBounds();
    // Written as a negation so that a NaN width is refused along with zero and negative ones
    // before the division.
    if (!(bounds.width > 0))
        return std::numeric_limits<double>::quiet_NaN();
    // With bounds starting at 0 and 1920 wide, a root at x 2304 gives 1.2, past the right edge,
    // and one at 960 gives 0.5.
    return (double(transform->position().x) - bounds.xMin()) / bounds.width;
}

// Answers null when the choice is None, and also when the chosen entry or slot has no bubble node.
// The tail is mirrored on the slot's own bubble only; an off-screen bubble returns before that
// step.
Engine::Node* PlotPointTemplate::ChooseBubbleNode(const Slot& slot, OffscreenBubbleType type, bool flipTail) {
    const BubbleChoice choice =
        ChooseBubble(SlotViewportX(slot), slot.useOffscreenSpeechBubbles(), type, _offscreenBubbles);
    switch (choice.kind) {
        case BubbleChoice::Kind::None:
            return nullptr;
        case BubbleChoice::Kind::Offscreen:
            return _offscreenBubbles[choice.offscreenIndex]._node.Get();
        case BubbleChoice::Kind::Own:
            break;
    }
    Engine::Node* bubble = slot.speechBubble();
    if (bubble != nullptr && flipTail)
        if (Engine::Node* tail = bubble->FindChild(kTail))
            SetScale(tail, {-1, 1, 1});
    return bubble;
}

void PlotPointTemplate::SetDialogueForSlot(const std::string& slotName, const std::string& text,
                                           OffscreenBubbleType offscreenBubbleType,
                                           bool flipSpeechBubbleTail) {
    // Resets all slots and not just the speaking one, since the previous line may have come from
    // another. This runs ahead of the early returns below, so an empty text or an unknown slot
    // name leaves no bubble showing.
    for (const Slot& slot : _slots) {
        Engine::Node* bubble = slot.speechBubble();
        if (bubble == nullptr)
            continue;
        bubble->SetActive(false);
        if (Engine::Transform* transform = Engine::GetTransform(bubble);
            transform && transform->localScale.x < 0)
            transform->localScale = {1, 1, 1};
        // A tail mirrored for an earlier line faces its own way again.
        if (Engine::Node* tail = bubble->FindChild(kTail))
            SetScale(tail, {1, 1, 1});
    }
    for (const OffscreenBubble& offscreen : _offscreenBubbles)
        if (Engine::Node* node = offscreen._node.Get())
            node->SetActive(false);
    if (text.empty())
        return;
    const Slot* slot = GetSlot(slotName);
    if (slot == nullptr)
        return;
    // Comes after the reset, which would otherwise undo the mirrored tail set in here.
    Engine::Node* bubble = ChooseBubbleNode(*slot, offscreenBubbleType, flipSpeechBubbleTail);
    if (bubble == nullptr)
        return;
    bubble->SetActive(true);
    if (auto* label = bubble->GetComponentInChildren<Engine::RichText>())
        label->SetText(text);
}

void PlotPointTemplate::EnableFGObjects(bool enable) {
    if (Engine::Node* layer = _parallaxObject.Get())
        layer->SetActive(enable);
}

// Only x is written, so the layer keeps its y and z.
void PlotPointTemplate::UpdateFGParallax(float percentageFromLeft, float marginFactor) {
    Engine::Node* layer = _parallaxObject.Get();
    if (layer == nullptr)
        return;
    const Engine::RectTransform* rect = Engine::RectTransform::Of(layer);
    const float width = rect ? rect->rect().width : 0.0f;
    if (Engine::Transform* transform = Engine::GetTransform(layer))
        transform->localPosition.x = ForegroundParallaxX(width, percentageFromLeft, marginFactor);
}

// Applies the state as given and keeps no count of requests, so the last call wins.
void PlotPointTemplate::SetContinueButtonActive(bool state) {
    if (Engine::Node* indicator = _continueButton.Get())
        indicator->SetActive(state);
}

void StagePicture::Awake() {
    auto* image = node()->GetComponent<Engine::Image>();
    // A node without an image or a picture without a path is left as it is, with no log line.
    if (image == nullptr || !_sprite.IsAssetPathAssigned())
        return;
    if (std::shared_ptr<Engine::Sprite> sprite = _sprite.asset())
        image->SetSprite(std::move(sprite));
    else
        Engine::Log(Engine::LogType::Error,
                    "[StagePicture] the picture " + _sprite.path() + " does not load");
}

void StagePicture::RegisterType() {
    static const bool once = [] {
        Engine::RegisterDocumentTypes();
        Engine::Fields::Register<StagePicture, Engine::SerializableComponent>(
            "StagePicture", {Engine::Fields::Field("_sprite", &StagePicture::_sprite)});
        return true;
    }();
    (void)once;
}

void PlotPointTemplate::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterDocumentTypes();
        // Registers the picture component as well, so registering the stage covers both.
        StagePicture::RegisterType();
        Fields::Register<Slot>(
            "PlotPointTemplate.Slot",
            {Fields::Field("_name", &Slot::_name), Fields::Field("_nodeRoot", &Slot::_nodeRoot),
             Fields::Field("_speechBubble", &Slot::_speechBubble),
             Fields::Field("_useOffscreenSpeechBubbles", &Slot::_useOffscreenSpeechBubbles, true),
             Fields::Field("_flipped", &Slot::_flipped)});
        Fields::Register<OffscreenBubble>("PlotPointTemplate.OffscreenBubble",
                                          {Fields::Field("_type", &OffscreenBubble::_type),
                                           Fields::Field("_orientation", &OffscreenBubble::_orientation),
                                           Fields::Field("_node", &OffscreenBubble::_node)});
        Fields::Register<PlotPointTemplate, Engine::SerializableComponent>(
            "PlotPointTemplate", {Fields::Field("_sceneRoot", &PlotPointTemplate::_sceneRoot),
                                  Fields::Field("_slots", &PlotPointTemplate::_slots),
                                  Fields::Field("_offscreenBubbles", &PlotPointTemplate::_offscreenBubbles),
                                  Fields::Field("_shots", &PlotPointTemplate::_shots),
                                  Fields::Field("_parallaxObject", &PlotPointTemplate::_parallaxObject),
                                  Fields::Field("_continueButton", &PlotPointTemplate::_continueButton)});
        return true;
    }();
    (void)once;
}
