#pragma once
// ShareButton: the share button of the story scenes (and of the screens that
// embed its blueprint, Prefabs/Sharing/ShareButton). A press takes a
// screenshot of the screen as it stands, with the objects of
// `_hideObjectsInScreenshot` hidden and those of `_showObjectsInScreenshot`
// shown for the picture; after the flash the share dialog asks the player to
// confirm. When the dialog closes, or when the screenshot or the dialog does
// not come within the share configuration's time-out (5 s without one), the
// objects are put back and OnAfterScreenshot is raised. A screenshot that
// comes after the time-out flashes but opens no dialog.
//
// The story runner subscribes to OnBeforeScreenshot and OnAfterScreenshot
// (taps and the back key are ignored in between). A second press while a
// capture is under way is ignored.
//
// Threading: main thread; the capture and the dialog wait are frame-stepped
// tasks (they go on while the button is hidden for the picture, and do
// nothing more once it is destroyed).

#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"

class DialogBase;
class ShareService;
namespace Moorfield::Core {
class Task;
}

class ShareButton : public Engine::SerializableComponent {
public:
    static constexpr const char* kShareDialogKey = "ShareDialog";

    // Raised right before the capture, and when the share is over.
    Engine::OwnedEvent<ShareButton> OnBeforeScreenshot;
    Engine::OwnedEvent<ShareButton> OnAfterScreenshot;

    // --- set in the blueprint (or by the scene that embeds it) ---
    Engine::NodeReference _dialogContainer;
    std::vector<Engine::NodeReference> _hideObjectsInScreenshot;
    std::vector<Engine::NodeReference> _showObjectsInScreenshot;
    // The button pressed; by default the Button on this node.
    Engine::ComponentReference<Engine::Button> _button;
    // The button's picture, given to `_icon` when the button wakes (blueprint
    // images carry no picture of their own); none keeps the image as it is.
    Engine::ComponentReference<Engine::Image> _icon;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _iconSprite;

    // The share service; found in the scene on the first press when unset.
    void SetShareService(ShareService* service);
    ShareService* shareService() const;

    void HandlePress();
    bool takingScreenshot() const { return _takingScreenshot; }
    // Whether the share dialog opened for the current share.
    bool dialogOpened() const { return _dialogOpened; }

    static void RegisterType();

    ShareButton();
    ~ShareButton() override;

protected:
    void Awake() override;

private:
    static Engine::Routine ScreenshotRoutine(Engine::Ref<ShareButton> self, float timeout);
    static Engine::Routine ShowDialogRoutine(Engine::Ref<ShareButton> self, float timeout);
    void HandleScreenshotComplete();
    void HandleDialogClosed(DialogBase* dialog);
    float Timeout() const;

    Engine::Ref<ShareService> _shareService;
    std::unique_ptr<Moorfield::Core::Task> _screenshotTask, _showDialogTask;
    bool _takingScreenshot = false;
    bool _dialogOpened = false;
    Engine::Subscription _click;
    Engine::Subscription _dialogClosed;
};
