#pragma once
// ShareButtonSlot: where a scene's or a dialog's blueprint puts the share
// button. The slot makes the share button's own blueprint
// (Prefabs/Sharing/ShareButton, by default) under its node when it wakes and
// hands it what only the embedding blueprint can name: the objects to hide
// and to show for the picture, and the container for the share dialog. A
// blueprint that cannot be made leaves the slot empty (logged): no button
// shows, none is dead. Nor is one made where no screen can be read (the
// terminal, a headless run): there would be no picture to share. The nearest
// ScreenshotListener among the components of the slot's node and the nodes
// above it hears of the button's screenshots for as long as both live.
//
// Threading: main thread.

#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Event.h"

class ShareButton;

class ShareButtonSlot : public Engine::SerializableComponent {
public:
    // --- set in the embedding blueprint ---
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _blueprint{
        "Prefabs/Sharing/ShareButton.asset", "prefabs"};
    Engine::NodeReference _dialogContainer;
    std::vector<Engine::NodeReference> _hideObjectsInScreenshot;
    std::vector<Engine::NodeReference> _showObjectsInScreenshot;

    // The button made in the slot; null before it wakes or when none could be made.
    ShareButton* button() const;
    // Makes the button now when the slot has not made it yet (an embedding
    // component on a node above wakes first and may want it at once); the
    // button, or null when none can be made. Makes one button at most.
    ShareButton* MakeButton();

    static void RegisterType();

protected:
    void Awake() override;

private:
    void ListenForTheEmbedder(ShareButton& button);

    Engine::Ref<ShareButton> _button;
    bool _made = false;
    Engine::Subscription _before, _after;
};
