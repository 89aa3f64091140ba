/*
 * Runs a share as two chained tasks and puts the scene back at the end. A press starts
 * ScreenshotRoutine, which rearranges the scene and asks ShareService for a picture; the service's
 * completion leads through HandleScreenshotComplete to ShowDialogRoutine, which opens and fills
 * the ShareDialog. Closing the dialog, or a wait that runs out, ends in HandleDialogClosed. Two
 * flags settle who comes first: `_takingScreenshot` between the picture and its time-out,
 * `_dialogOpened` between the dialog and its own.
 */
#include "story/sharing/ShareButton.h"

#include <functional>
#include <memory>

#include "core/tasks/TaskManager.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "story/sharing/ShareDialog.h"
#include "story/sharing/ShareService.h"
#include "ui/DialogParts.h"
#include "ui/ports/ScreenManager.h"

namespace {

// Searches the roots in order and stops at the first service. Null leaves the button's reference
// unset, so the next press searches again.
ShareService* FindShareService() {
    Engine::Runtime* runtime = Engine::Runtime::current();
    if (runtime == nullptr)
        return nullptr;
    for (const auto& root : runtime->roots())
        if (ShareService* found = root->GetComponentInChildren<ShareService>())
            return found;
    return nullptr;
}

void SetAllActive(const std::vector<Engine::NodeReference>& nodes, bool active) {
    for (const Engine::NodeReference& node : nodes)
        if (Engine::Node* target = node.Get())
            target->SetActive(active);
}

}  // namespace

void ShareButton::Awake() {
    if (!_button)
        _button.Set(node()->GetComponent<Engine::Button>());
    _click = DialogParts::OnClick(_button, [this] { HandlePress(); });
    if (Engine::Image* icon = _icon.Get(); icon != nullptr && _iconSprite.IsAssetPathAssigned())
        if (std::shared_ptr<Engine::Sprite> sprite = _iconSprite.asset())
            icon->SetSprite(std::move(sprite));
}

void ShareButton::SetShareService(ShareService* service) {
    _shareService = service;
}

ShareService* ShareButton::shareService() const {
    return _shareService.Get();
}

// Read anew for each of the two waits, which run one after the other: with 5 s, the picture may
// take up to 5 s and the dialog another 5 s.
float ShareButton::Timeout() const {
    const ShareService* service = _shareService.Get();
    return service != nullptr ? service->shareFailedTimeout() : ShareService::kDefaultShareFailedTimeout;
}

// Defined here, where Task is a complete type: the header only declares it, and a unique_ptr
// cannot delete an incomplete type.
ShareButton::ShareButton() = default;
ShareButton::~ShareButton() = default;

void ShareButton::HandlePress() {
    if (_takingScreenshot)
        return;
    if (!_shareService)
        _shareService = FindShareService();
    // The last capture's task may still be sleeping although its picture came. Left alone it would
    // wake during this share and end it early: with a 5 s wait, a press at 0 s and another at 3 s,
    // the old task would cut the new capture off after 2 s.
    if (_screenshotTask && _screenshotTask->Running())
        _screenshotTask->Stop();
    _screenshotTask =
        std::make_unique<Moorfield::Core::Task>(ScreenshotRoutine(Engine::Ref<ShareButton>(this), Timeout()));
}

// Static, with a Ref held in the coroutine's frame: the button is looked up again after each wait,
// as it may be gone by then.
Engine::Routine ShareButton::ScreenshotRoutine(Engine::Ref<ShareButton> self, float timeout) {
    ShareButton* button = self.Get();
    if (button == nullptr)
        co_return;
    // Set before the service is asked, since HandleScreenshotComplete drops a picture that comes
    // while this is false.
    button->_takingScreenshot = true;
    button->_dialogOpened = false;
    SetAllActive(button->_hideObjectsInScreenshot, false);
    SetAllActive(button->_showObjectsInScreenshot, true);
    button->OnBeforeScreenshot.Invoke();
    button = self.Get();  // a handler may have destroyed it
    if (button == nullptr)
        co_return;
    // With no service, or one that refuses because it is busy, no completion comes; the wait below
    // then restores the screen.
    if (ShareService* service = button->_shareService.Get())
        service->TakeScreenshot(nullptr, nullptr, [self] {
            if (ShareButton* alive = self.Get())
                alive->HandleScreenshotComplete();
        });
    co_yield Engine::WaitForSecondsRealtime{timeout};
    button = self.Get();
    if (button != nullptr && button->_takingScreenshot) {
        // No screenshot in time: give up and put the screen back.
        button->_takingScreenshot = false;
        button->HandleDialogClosed(nullptr);
    }
}

void ShareButton::HandleScreenshotComplete() {
    // The time-out came first: this share is over.
    if (!_takingScreenshot)
        return;
    // Cleared first, so the capture task still waiting finds nothing to do when it wakes.
    _takingScreenshot = false;
    if (_showDialogTask && _showDialogTask->Running())
        _showDialogTask->Stop();
    _showDialogTask =
        std::make_unique<Moorfield::Core::Task>(ShowDialogRoutine(Engine::Ref<ShareButton>(this), Timeout()));
}

Engine::Routine ShareButton::ShowDialogRoutine(Engine::Ref<ShareButton> self, float timeout) {
    ShareButton* button = self.Get();
    if (button == nullptr)
        co_return;
    ShareService* service = button->_shareService.Get();
    // Without a screen manager no dialog is asked for, but the wait below still runs and puts the
    // objects back.
    ScreenManager* screens = service != nullptr ? service->collaborators().screens : nullptr;
    if (screens != nullptr) {
        Engine::Ref<ShareService> sharing(service);
        screens->ShowDialogAsync(
            kShareDialogKey, true, false,
            [self, sharing](Engine::Component* component) {
                // A null component or another type of dialog fails the cast; `_dialogOpened` then
                // stays false and the time-out ends the share.
                ShareButton* owner = self.Get();
                auto* dialog = dynamic_cast<ShareDialog*>(component);
                if (owner == nullptr || dialog == nullptr)
                    return;
                owner->_dialogOpened = true;
                if (Engine::Node* container = owner->_dialogContainer.Get())
                    dialog->node()->SetParent(container);
                ShareService* service = sharing.Get();
                // Stands in when the service has gone: its empty functions lead to null sources,
                // and so to empty texts.
                const ShareService::Collaborators none;
                const ShareService::Collaborators& with =
                    service != nullptr ? service->collaborators() : none;
                dialog->SetData(service != nullptr ? service->GetScreenshot() : nullptr,
                                ShareDialog::Texts::From(with.configuration ? with.configuration() : nullptr,
                                                         with.texts ? with.texts() : nullptr));
                dialog->SetShare([sharing] {
                    if (ShareService* alive = sharing.Get())
                        alive->ShareScreenshot();
                });
                owner->_dialogClosed = dialog->onClosed.Subscribe([self](DialogBase* closed) {
                    if (ShareButton* alive = self.Get())
                        alive->HandleDialogClosed(closed);
                });
            },
            DialogBase::UNDEFINED_DIALOG_LAYER);
    }
    // Counts from the request, not from the opening. Once the dialog is open, its closing takes
    // over the clean-up, however long the player takes.
    co_yield Engine::WaitForSecondsRealtime{timeout};
    button = self.Get();
    if (button != nullptr && !button->_dialogOpened)
        button->HandleDialogClosed(nullptr);
}

void ShareButton::HandleDialogClosed(DialogBase* dialog) {
    if (dialog != nullptr)
        _dialogClosed = {};
    // Sets fixed states, not remembered ones: objects to hide are expected to be active at rest,
    // objects to show inactive.
    SetAllActive(_hideObjectsInScreenshot, true);
    SetAllActive(_showObjectsInScreenshot, false);
    // Raised last, so handlers find the objects already back in place.
    OnAfterScreenshot.Invoke();
}

void ShareButton::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using B = ShareButton;
        Fields::Register<B, Engine::SerializableComponent>(
            "ShareButton", {Fields::Field("_dialogContainer", &B::_dialogContainer),
                            Fields::Field("_hideObjectsInScreenshot", &B::_hideObjectsInScreenshot),
                            Fields::Field("_showObjectsInScreenshot", &B::_showObjectsInScreenshot),
                            Fields::Field("_button", &B::_button), Fields::Field("_icon", &B::_icon),
                            Fields::Field("_iconSprite", &B::_iconSprite)});
        return true;
    }();
    (void)once;
}
