/*
 * Runs the closing sequence of every dialog, the back key test and the delay that lets the key
 * work during story scenes. Both ways of closing meet in FinishClosing, and two flags keep the
 * sequence and the onClosed event to one run each.
 */
#include "ui/ports/DialogBase.h"

#include <exception>

#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "engine/Wiring.h"
#include "engine/ui/Input.h"

namespace {
DialogFrame& Installed() {
    return Engine::Wired<DialogFrame>("ui");
}
}  // namespace

const DialogFrame& DialogFrame::current() {
    return Installed();
}

void DialogFrame::Install(DialogFrame frame) {
    Installed() = std::move(frame);
}

void DialogBase::Close() {
    if (_closed)
        return;
    // Set before anything else runs, so a listener that calls Close again returns at once.
    _closed = true;
    // A missing or broken close sound never keeps a dialog open.
    try {
        if (const auto& play = DialogFrame::current().playCloseSound)
            play();
    } catch (const std::exception&) {
    }
    FinishClosing();
}

void DialogBase::CloseWithoutSound() {
    if (_closed)
        return;
    _closed = true;
    FinishClosing();
}

void DialogBase::FinishClosing() {
    OnClosed();
    // The qualified call skips the subclass's override and raises the event that the override left
    // out.
    if (!_closedRaised)
        DialogBase::OnClosed();
    // Comes last, because the dialog may not outlive its node.
    if (!_managed && node() != nullptr)
        Engine::Node::Destroy(node());
}

void DialogBase::OnClosed() {
    if (_closedRaised)
        return;
    _closedRaised = true;
    onClosed.Invoke(this);
}

void DialogBase::AllowBackButtonDuringPlotPoints(float delaySeconds) {
    // A new call starts over: earlier permission is withdrawn and a pending delay is stopped, so
    // the old one cannot grant it early.
    _allowBackButtonDuringPlotPoints = false;
    if (_allowRoutine)
        StopRoutine(_allowRoutine);
    // Written as a negation so that NaN also counts as no delay.
    if (!(delaySeconds > 0)) {
        _allowBackButtonDuringPlotPoints = true;
        return;
    }
    _allowRoutine = StartRoutine(AllowBackButtonAfter(delaySeconds));
}

Engine::Routine DialogBase::AllowBackButtonAfter(float delaySeconds) {
    co_yield Engine::WaitForSeconds{delaySeconds};
    _allowBackButtonDuringPlotPoints = true;
}

void DialogBase::Update() {
    if (_closed || !(PlatformUtility::isAndroid || PlatformUtility::isEditor()))
        return;
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        return;
    const auto& storyRunning = DialogFrame::current().storySceneRunning;
    // Without permission the key works only if no hook is set or the hook reports no scene.
    if (_allowBackButtonDuringPlotPoints || !storyRunning || !storyRunning())
        HandleBackButtonPressed();
}
