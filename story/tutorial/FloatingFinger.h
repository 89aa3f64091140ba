#pragma once
// The tutorial's pointing finger: one shared object, made on first use from
// the design data's finger blueprint (a plain marker when the data
// names none) and kept by PlotPointDialog::floatingFinger(). Setup places it
// under its target; while the dim is up it moves to the effects container and
// follows the target every frame instead, so it draws above the dim.
//
// The finger says what to tap and why in its speech bubble (the step's
// text; no text, no bubble): the bubble stands under the finger, or above
// its target when there is no room under it, inside the screen, and reads
// the right way round when the finger is mirrored. Each text is also logged
// as "[Tutorial] TEXT", for whoever plays without a screen.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Routine.h"

namespace Engine {
class Blueprint;
class Node;
class RichText;
}  // namespace Engine

enum class FloatingFingerState : int32_t { Stationary = 0, NormalTap = 1, FastTap = 2, Swipe = 3 };

class FloatingFinger : public Engine::SerializableComponent {
public:
    struct Hooks {
        // Where the finger goes while the dim is up.
        std::function<Engine::Node*()> effectsContainer;
        // The design data's finger blueprint; none (or null): a plain marker.
        std::function<std::shared_ptr<Engine::Blueprint>()> blueprint;
    };
    static void SetHooks(Hooks hooks);

    static FloatingFinger* GetOrCreateFloatingFinger();
    // The finger, or null.
    static FloatingFinger* GetFloatingFinger();
    // Destroys the finger when there is one.
    static void Hide();

    void Setup(Engine::Node* parentContainer, float x, float y, float z, FloatingFingerState state, bool flip,
               const std::string& text = {});
    void TrackParentContainer();

    // Registers the component for blueprints. Idempotent.
    static void RegisterType();

    // The finger's picture, given to the image on the finger's node when the
    // finger is made from a blueprint; none keeps the image as it is.
    Moorfield::Services::AssetManagement::AssetReferenceSprite _fingerSprite;
    // The speech bubble and its text (made plain when the blueprint has none).
    Engine::NodeReference _bubble;
    Engine::ComponentReference<Engine::RichText> _bubbleText;

    // What the bubble says now; empty while it is hidden.
    std::string bubbleText() const;

    Engine::Node* parentContainer() const { return _parentContainer.Get(); }
    bool tracking() const { return _trackParentContainerSequence && !_trackParentContainerSequence.IsDone(); }

private:
    Engine::Routine TrackParentContainerSequence();
    void ShowBubble(const std::string& text);
    // Keeps the bubble beside the finger and on the screen.
    void PlaceBubble();

    Engine::RoutineHandle _trackParentContainerSequence;
    Engine::Ref<Engine::Node> _parentContainer;
};
