#pragma once
// The scene's new-unlock presentations, as the app shell uses them: a queue of
// title-and-description presentations played one at a time. The controller
// comes with the HUD, which installs it; until then instance() is null.
//
// Threading: main thread.

#include <string>

class ItemPresentationController {
public:
    virtual ~ItemPresentationController() = default;

    static ItemPresentationController* instance();
    // Installs the controller (null removes it). The caller keeps ownership.
    static void SetInstance(ItemPresentationController* controller);

    // Queues a new-unlock presentation; the next one starts when none is playing.
    virtual void AddPresentation(const std::string& title, const std::string& description) = 0;
};
