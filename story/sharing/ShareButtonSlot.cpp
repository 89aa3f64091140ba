/*
 * Builds one share button under the slot's node and links it to the blueprint around it. Awake and
 * an eager embedder both go through MakeButton, where `_made` lets only the first call do the
 * work. Once the button exists it receives the slot's references, and ListenForTheEmbedder passes
 * its two screenshot events on to the nearest listener.
 */
#include "story/sharing/ShareButtonSlot.h"

#include <memory>
#include <string>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ScreenCapture.h"
#include "story/sharing/ShareButton.h"
#include "ui/ports/ScreenshotListener.h"

void ShareButtonSlot::Awake() {
    MakeButton();
}

ShareButton* ShareButtonSlot::MakeButton() {
    if (_made)
        return _button.Get();
    // Set before the outcome is known, so a failed try counts too: later calls return null without
    // trying or logging again.
    _made = true;
    // Without a screen to read (the terminal, a headless run) there is no
    // picture to share: the slot stays empty rather than show a button that
    // can do nothing.
    if (!Engine::ScreenCapture::hasReader())
        return nullptr;
    // An unassigned path and an asset that does not load both give null and share the error path
    // below.
    std::shared_ptr<Engine::Blueprint> blueprint =
        _blueprint.IsAssetPathAssigned() ? _blueprint.asset() : nullptr;
    Engine::Node* made = blueprint != nullptr ? Engine::Documents::Instantiate(*blueprint, node()) : nullptr;
    ShareButton* button = made != nullptr ? made->GetComponentInChildren<ShareButton>() : nullptr;
    if (button == nullptr) {
        Engine::Log(Engine::LogType::Error, "[ShareButtonSlot] No share button could be made from \"" +
                                                _blueprint.path() + "\": the slot stays empty");
        // The blueprint was made but holds no ShareButton; its nodes are removed so that nothing
        // stays behind in the slot.
        if (made != nullptr)
            Engine::Node::Destroy(made);
        return nullptr;
    }
    // Handing these over after the blueprint is made is early enough: ShareButton reads them
    // during a share, not in its Awake.
    button->_dialogContainer = _dialogContainer;
    button->_hideObjectsInScreenshot = _hideObjectsInScreenshot;
    button->_showObjectsInScreenshot = _showObjectsInScreenshot;
    _button = button;
    ListenForTheEmbedder(*button);
    return button;
}

void ShareButtonSlot::ListenForTheEmbedder(ShareButton& button) {
    Engine::Component* found = nullptr;
    // Starts at the slot's own node and climbs, so the closest listener wins; on one node, the
    // first in component order.
    for (Engine::Node* up = node(); up != nullptr && found == nullptr; up = up->parent())
        for (Engine::Component* component : up->components())
            if (dynamic_cast<ScreenshotListener*>(component) != nullptr) {
                found = component;
                break;
            }
    if (found == nullptr)
        return;
    // Held weakly: the listener may go first, and then hears nothing.
    const Engine::Ref<Engine::Component> listener(found);
    _before = button.OnBeforeScreenshot.Subscribe([listener] {
        // A dynamic_cast of null gives null, so this one test also covers a listener that has been
        // destroyed.
        if (auto* alive = dynamic_cast<ScreenshotListener*>(listener.Get()))
            alive->HandleBeforeScreenshot();
    });
    _after = button.OnAfterScreenshot.Subscribe([listener] {
        if (auto* alive = dynamic_cast<ScreenshotListener*>(listener.Get()))
            alive->HandleAfterScreenshot();
    });
}

ShareButton* ShareButtonSlot::button() const {
    return _button.Get();
}

// Only the blueprint's settings are registered; the button made and `_made` are run-time state.
void ShareButtonSlot::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using S = ShareButtonSlot;
        Fields::Register<S, Engine::SerializableComponent>(
            "ShareButtonSlot", {Fields::Field("_blueprint", &S::_blueprint),
                                Fields::Field("_dialogContainer", &S::_dialogContainer),
                                Fields::Field("_hideObjectsInScreenshot", &S::_hideObjectsInScreenshot),
                                Fields::Field("_showObjectsInScreenshot", &S::_showObjectsInScreenshot)});
        return true;
    }();
    (void)once;
}
