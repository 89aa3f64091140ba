#pragma once
// The tutorial dim: a full-screen overlay, first among the effects, with the
// real controls a tutorial points at lifted above it. A lifted control keeps
// working (it takes the player's tap); an empty placeholder, its duplicate,
// holds its place in the layout it came from until the dim goes, and the
// control is put back there.
//
// One overlay at a time, made on first use from the design data's dim
// blueprint (the core configuration's, through the hooks) (a plain black overlay at half opacity when the
// data names none) and kept by PlotPointDialog::dimScreen(). A lift takes three frames; only then do
// GetDuplicate and the look-ups see the element. Lifting an element that is already lifted makes a second
// placeholder but keeps the first record, so the element goes back to its first place. The dim taken down
// during a lift puts that element back as well and drops its placeholder, so no empty slot stays in the
// layout.
//
// What the story cannot reach is asked through hooks the boot installs: the
// effects container the overlay goes under, and what the map does when one
// of its elements is lifted (its scroll link) or put back (it stops counting
// as a tutorial button).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Engine {
class Blueprint;
class Node;
}  // namespace Engine

class DimScreen : public Engine::SerializableComponent {
public:
    static constexpr float DIM_SCREEN_IMAGE_ENABLE_TRHESHOLD = 0.01f;
    static Engine::Color DIM_SCREEN_DEFAULT_COLOUR() { return Engine::Color{0, 0, 0, 0.5f}; }
    static constexpr const char* kEffectsLayer = "Effects";

    // One lifted element: its placeholder and the sorting of its own canvas
    // before the lift (0 and "" when it has none).
    class Reference {
    public:
        Reference(Engine::Node* node, int sortOrder, std::string sortLayer, bool hadCanvas);
        Engine::Node* node() const { return _node.Get(); }
        int sortOrder() const { return _sortOrder; }
        const std::string& sortLayer() const { return _sortLayer; }
        bool hadCanvas() const { return _hadCanvas; }

    private:
        Engine::Ref<Engine::Node> _node;
        int _sortOrder = 0;
        std::string _sortLayer;
        bool _hadCanvas = false;
    };

    struct Hooks {
        // The container the overlay goes under (first child); a root without it.
        std::function<Engine::Node*()> effectsContainer;
        // The design data's overlay blueprint; none (or null): a plain overlay.
        std::function<std::shared_ptr<Engine::Blueprint>()> blueprint;
        // An element is now lifted over its duplicate: the map links its scroll.
        std::function<void(Engine::Node* element, Engine::Node* duplicate)> lifted;
        // An element is back in its place: the map forgets it as a tutorial button.
        std::function<void(Engine::Node* element)> putBack;
    };
    static void SetHooks(Hooks hooks);

    // The shared overlay, made when there is none.
    static DimScreen* GetOrCreateDimScreen();
    // The overlay, or null.
    static DimScreen* GetDimScreen();
    static bool IsActive();
    // Sets the dim image's colour; the image is drawn (and hit by taps) only
    // while the alpha is above the threshold. Nothing without an overlay.
    static void SetDimColour(Engine::Color colour);
    static void ResetDimColour();

    // Lifts one element (started on the overlay); the handle ends with the lift.
    Engine::RoutineHandle createDuplicateAndSetDim(Engine::Node* element, bool shouldCenterAnchors = false);
    // Lifts the elements together.
    Engine::RoutineHandle createDuplicatesAndSetDim(std::vector<Engine::Node*> elements);
    // The lift routines themselves, for a caller that runs them in its own.
    Engine::Routine createDuplicate(Engine::Node* element, bool shouldCenterAnchors);
    Engine::Routine createDuplicates(std::vector<Engine::Node*> elements);

    // The placeholder of a lifted element, or null.
    Engine::Node* GetDuplicate(const Engine::Node* element) const;
    // The lifted elements, in the order they were lifted.
    std::vector<Engine::Node*> liftedElements() const;
    // The first lifted element that is `element` or holds it among its
    // children; null when none does.
    Engine::Node* FindLifted(const Engine::Node* element) const;
    // Puts every lifted element back and destroys the overlay.
    void removeDim();

    // The dim's picture; an overlay built from a blueprint takes the image on
    // its own node.
    Engine::Image* dimImage() const { return _dimImage.Get(); }
    void SetDimImage(Engine::Image* image) { _dimImage = image; }

    // Registers the component for blueprints (no fields). Idempotent.
    static void RegisterType();

protected:
    void OnEnable() override;

private:
    Reference duplicateAndCreateReference(Engine::Node* element);
    void saveReferences(Engine::Node* element, Reference reference);
    void Place(Engine::Node* element, Engine::Node* duplicate);

    using Entry = std::pair<Engine::Ref<Engine::Node>, Reference>;
    void PutBack(Entry& entry);
    void Landed(Engine::Node* element, const Engine::Node* duplicate);

    Engine::Ref<Engine::Image> _dimImage;
    std::vector<Entry> _references;
    // Lifts not finished yet: removeDim puts their elements back too.
    std::vector<Entry> _inFlight;
    // Set by removeDim: lifts still running stop at their next frame.
    bool _removed = false;
};
