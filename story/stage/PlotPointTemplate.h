#pragma once
// The stage of a story scene: a component on the root of a stage blueprint
// with named character slots (a root the character stands under and a
// speech bubble each), off-screen bubbles for characters outside the view,
// camera shots addressed by name, the scene root the shots move, an
// optional foreground layer that moves against the camera, and the continue
// indicator.
//
// Slots are looked up by name, the first of a name winning (a slot without a
// name cannot be looked up); shots likewise, a missing shot entry skipped.
// GetSlot and LookupShot answer null (and log) for a name the stage lacks.
//
// A line shows in one bubble at a time: SetDialogueForSlot hides every
// bubble first (which is also how every bubble is hidden: an empty text),
// then shows the text in the slot's own bubble, or, for a slot past an edge
// of the view that uses off-screen bubbles, in the first off-screen bubble
// of the line's type at that edge. The view is the stage's canvas: UI world
// space is screen pixels, so a slot's viewport x is its place across the
// root canvas (0 the left edge, 1 the right).
//
// Threading: main thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "story/records/PlotPointData.h"

class PlotPointTemplate : public Engine::SerializableComponent {
public:
    // The screen edge at which an off-screen bubble stands.
    enum class Orientation : int32_t { Left = 0, Right = 1 };

    class Slot : public Engine::Record {
    public:
        const std::string& name() const { return _name; }
        Engine::Node* nodeRoot() const { return _nodeRoot.Get(); }
        Engine::Node* speechBubble() const { return _speechBubble.Get(); }
        bool useOffscreenSpeechBubbles() const { return _useOffscreenSpeechBubbles; }
        bool flipped() const { return _flipped; }

        std::string _name;
        Engine::NodeReference _nodeRoot;
        // The character placed at run time; not authored.
        Engine::Ref<Engine::Node> addedNode;
        Engine::NodeReference _speechBubble;
        bool _useOffscreenSpeechBubbles = true;
        bool _flipped = false;
    };

    class OffscreenBubble : public Engine::Record {
    public:
        OffscreenBubble() = default;
        OffscreenBubble(OffscreenBubbleType type, Orientation orientation, Engine::Node* node = nullptr)
            : _type(type), _orientation(orientation), _node(node) {}
        bool Equals(OffscreenBubbleType type, Orientation orientation) const {
            return _type == type && _orientation == orientation;
        }
        OffscreenBubbleType _type = OffscreenBubbleType::Normal;
        Orientation _orientation = Orientation::Left;
        Engine::NodeReference _node;
    };

    // Which bubble shows a line: none, the slot's own, or an off-screen one.
    struct BubbleChoice {
        enum class Kind { None, Own, Offscreen } kind = Kind::None;
        size_t offscreenIndex = 0;  // into the off-screen bubbles, for Offscreen
        bool operator==(const BubbleChoice&) const = default;
    };

    // The bubble for a line of `type` spoken from a slot at horizontal
    // viewport position `viewportX` (0 the left edge, 1 the right): past an
    // edge, when the slot uses off-screen bubbles, the first off-screen bubble
    // of that type at that edge (none when there is none); otherwise the
    // slot's own. A position that is not a number counts as on screen.
    static BubbleChoice ChooseBubble(double viewportX, bool useOffscreenSpeechBubbles,
                                     OffscreenBubbleType type,
                                     const std::vector<OffscreenBubble>& offscreenBubbles);

    // The foreground layer's local x for a camera `percentageFromLeft` of
    // the way between the outermost shots: (width - margin) * (p - 0.5).
    static float ForegroundParallaxX(float layerWidth, float percentageFromLeft, float marginFactor);

    // Builds the shot lookup, then the outermost shots.
    void Initialize();

    bool HasSlot(const std::string& name) const;
    // The slot of that name; null (logged) when the stage has none.
    Slot* GetSlot(const std::string& name);
    std::vector<std::string> slotNames() const;
    std::vector<std::string> shots() const;
    bool HasShot(const std::string& name);
    // The shot of that name; null (logged) when the stage has none.
    Engine::Node* LookupShot(const std::string& name);
    Engine::Node* leftmostShot() const { return _leftmostShot.Get(); }
    Engine::Node* rightmostShot() const { return _rightmostShot.Get(); }
    Engine::Node* sceneRoot() const { return _sceneRoot.Get(); }
    Engine::Node* parallaxObject() const { return _parallaxObject.Get(); }
    Engine::Node* continueButton() const { return _continueButton.Get(); }
    const std::vector<OffscreenBubble>& offscreenBubbles() const { return _offscreenBubbles; }

    // Hides every bubble; then, for a text that is not empty, shows it in the
    // slot's bubble (see the top). With flipSpeechBubbleTail the own bubble's
    // "Tail" child is mirrored; hiding puts a mirrored tail back.
    void SetDialogueForSlot(const std::string& slotName, const std::string& text,
                            OffscreenBubbleType offscreenBubbleType, bool flipSpeechBubbleTail);
    // The slot's nodeRoot across the view (0 the left edge, 1 the right); NaN
    // without a root or a view.
    double SlotViewportX(const Slot& slot) const;

    void EnableFGObjects(bool enable);
    void UpdateFGParallax(float percentageFromLeft, float marginFactor);
    // Shows the continue indicator while no requester hides it and one asks
    // for it.
    void SetContinueButtonActive(bool state);

    static void RegisterType();

    Engine::NodeReference _sceneRoot;
    std::vector<Slot> _slots;
    std::vector<OffscreenBubble> _offscreenBubbles;
    std::vector<Engine::NodeReference> _shots;
    Engine::NodeReference _parallaxObject;
    Engine::NodeReference _continueButton;

protected:
    void Awake() override;

private:
    void BuildSlotLookup();
    void BuildShotLookup();
    void CalculateBoundaryShots();
    Engine::Node* ChooseBubbleNode(const Slot& slot, OffscreenBubbleType type, bool flipTail);

    std::unordered_map<std::string, size_t> _slotsLookup;
    std::unordered_map<std::string, Engine::Ref<Engine::Node>> _shotsLookup;
    bool _shotsBuilt = false;
    Engine::Ref<Engine::Node> _leftmostShot;
    Engine::Ref<Engine::Node> _rightmostShot;
};

// A picture of a stage or a character on it: gives the image on its node the
// sprite it names when it wakes (blueprint images carry no picture of their
// own). A sprite that does not load is logged and the image stays plain.
class StagePicture : public Engine::SerializableComponent {
public:
    Moorfield::Services::AssetManagement::AssetReferenceSprite _sprite;
    static void RegisterType();

protected:
    void Awake() override;
};

MOORFIELD_ENUM_FIELD(PlotPointTemplate::Orientation);
