#pragma once
// The new-unlock banner over the HUD and the controller that plays the
// banner's presentations one at a time, first in, first out. The banner's
// animator plays the transition; when its unlock state is left, the banner
// resets itself and the controller starts the next entry. Without a banner
// the first request is logged and the controller stays busy, so later
// requests only queue.
//
// Threading: main thread.

#include <deque>
#include <string>

#include "app/ports/ItemPresentationController.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Engine {
class Image;
class RichText;
}  // namespace Engine

class ItemPresentation : public Engine::SerializableComponent {
public:
    // --- set in the scene ---
    std::string _unlockedStateMessage;
    Engine::ComponentReference<Engine::Image> lockItemImage, unlockItemImage;
    Engine::ComponentReference<Engine::RichText> lockItemTtext, unlockItemTtext;

    static void RegisterType();

    const std::string& unlockedStateMessage() const { return _unlockedStateMessage; }
    void SetDescription(const std::string& text);
    // The unlocked text: the banner's own message when it has one, else the title.
    void SetTitle(const std::string& text);
    void Reset();
    // The unlock state was left: reset, hide, tell the controller.
    void HandleAnimationComplete();

    Engine::Event<ItemPresentation&> onAnimationComplete;
};

class GameItemPresentationController : public Engine::SerializableComponent,
                                       public ItemPresentationController {
public:
    struct ItemPresentationEntry {
        std::string title;
        std::string description;
    };

    // --- set in the scene ---
    Engine::ComponentReference<ItemPresentation> item;

    ~GameItemPresentationController() override;

    static void RegisterType();

    // Hides the banner, listens to its end and installs itself.
    void Initialize();
    void Reset();
    void AddPresentation(const std::string& title, const std::string& description) override;

    bool activatePresentation() const { return _activatePresentation; }
    size_t queued() const { return _itemQueue.size(); }

private:
    void HandleAnimationComplete();
    void StartNext();

    bool _activatePresentation = false;
    std::deque<ItemPresentationEntry> _itemQueue;
    Engine::Subscription _completion;
};
