/*
 * Shows the game clock's pending triggers as a list of rows beside the clock's time and the
 * device's time. Refresh only adds rows and Clear only removes them, so a redraw calls Clear
 * first. The list is redrawn by the refresh button or by a trigger that the dialog itself places
 * on the clock, whose callback leads to the same two calls. Closing cancels that trigger and drops
 * the button handlers, which lets Initialize attach them again.
 */
#include "devtools/TimerServiceDebugDialog.h"

#include <algorithm>

#include "devtools/DebugTools.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Node.h"

namespace Moorfield::Utilities::DebugErrors {

void TimerEventRequestDisplay::Setup(const TimerService::TimerEventRequest& trigger) {
    _id = trigger.id;
    // The start is worked back from the due time: due at 12:10:00 with a first span of ten minutes
    // gives 12:00:00.
    _startTime = trigger.scheduledTime().Subtract(trigger.initialTimeToEvent());
    // The placeholder is only shown; _id stays empty, so TimerRowBefore still places the row ahead
    // of named ones with the same start.
    if (auto* text = _idText.Get())
        text->SetText(_id.empty() ? "(no id)" : _id);
    if (auto* text = _startTimeText.Get())
        text->SetText(_startTime.ToString());
    if (auto* text = _endTimeText.Get())
        text->SetText(trigger.scheduledTime().ToString());
}

void TimerEventRequestDisplay::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = TimerEventRequestDisplay;
        Fields::Register<D, Engine::SerializableComponent>(
            "TimerEventRequestDisplay",
            {Fields::Field("_idText", &D::_idText), Fields::Field("_startTimeText", &D::_startTimeText),
             Fields::Field("_endTimeText", &D::_endTimeText)});
        return true;
    }();
    (void)once;
}

void TimerServiceDebugDialog::Initialize() {
    // An empty list means the buttons are not wired yet. Without this check a second call would
    // make each click act twice.
    if (_clicks.empty()) {
        const auto on = [this](const Engine::ComponentReference<Engine::Button>& button, auto action) {
            // A button that is not set is skipped, and the others still work.
            if (Engine::Button* b = button.Get())
                _clicks.push_back(b->onClick.Subscribe(action));
        };
        on(_refreshButton, [this] {
            Clear();
            Refresh();
        });
        on(_syncButton, [this] { ForceSyncTimer(); });
        on(_autoRefreshButton, [this] { CreateTimerTrigger(); });
        on(_closeButton, [this] { Close(); });
    }
    Refresh();
}

void TimerServiceDebugDialog::Refresh() {
    // Both times are written before the checks below, so they appear even when the list can't be
    // filled.
    if (auto* text = _timerServiceNowText.Get())
        text->SetText("Game clock: " + (_clock.Get() ? _clock.Get()->now().ToString() : std::string("none")));
    if (auto* text = _systemNowText.Get())
        text->SetText("Device: " + Engine::DateTime::Now().ToString());
    Engine::Node* source = _requestItemTemplate.Get();
    Engine::Node* container = _requestItemContainer.Get();
    TimerService* clock = _clock.Get();
    if (clock == nullptr || source == nullptr || container == nullptr)
        return;
    // Rows are made first and ordered afterwards, so each sort key stays paired with the view it
    // belongs to.
    std::vector<std::pair<TimerRow, TimerEventRequestDisplay*>> made;
    for (const auto& trigger : clock->GetAllTimerEventRequests()) {
        if (trigger == nullptr)
            continue;
        Engine::Node* row = Engine::Documents::InstantiateClone(*source, container);
        auto* display = row ? row->GetComponent<TimerEventRequestDisplay>() : nullptr;
        // A clone without the display component gets no entry here and so takes no part in the
        // ordering.
        if (display == nullptr)
            continue;
        row->SetActive(true);
        display->Setup(*trigger);
        made.push_back({{display->id(), display->startTime(), trigger->scheduledTime()}, display});
    }
    std::stable_sort(made.begin(), made.end(),
                     [](const auto& a, const auto& b) { return TimerRowBefore(a.first, b.first); });
    for (auto& [row, display] : made) {
        // Moving each row to the last place in sorted order leaves them sorted after any other
        // children. With children T, C, A, B and the order A, B, C, the steps give T, C, B, A,
        // then T, C, A, B, then T, A, B, C.
        display->node()->SetSiblingIndex(int32_t(container->children().size()) - 1);
        _requestDisplays.push_back(display);
    }
}

void TimerServiceDebugDialog::Clear() {
    Engine::Node* container = _requestItemContainer.Get();
    // Emptied before the nodes go, and even without a container, so no pointer to a destroyed row
    // is left in the list.
    _requestDisplays.clear();
    if (container == nullptr)
        return;
    // A copy: the rows are destroyed while it is walked.
    const std::vector<Engine::Node*> children = container->children();
    for (Engine::Node* child : children)
        if (child != _requestItemTemplate.Get())
            Engine::Node::Destroy(child);
}

void TimerServiceDebugDialog::ForceSyncTimer() {
    if (TimerService* clock = _clock.Get())
        clock->ForceUpdateNow();
}

void TimerServiceDebugDialog::CreateTimerTrigger() {
    TimerService* clock = _clock.Get();
    // One trigger at a time: while one is held, further taps do nothing until OnClosed resets it.
    if (clock == nullptr || _timerTrigger != nullptr)
        return;
    const Engine::DateTime now = clock->now();
    // The callback can fire later than this call, so it holds a Ref and not this, and does nothing
    // if Get gives null.
    Engine::Ref<TimerServiceDebugDialog> self(this);
    _timerTrigger = clock->CreateTrigger(
        now, now.AddSeconds(1),
        [self] {
            if (TimerServiceDebugDialog* dialog = self.Get())
                dialog->OnTriggerComplete();
        },
        true, {}, false, false, -1.0);
    // Set on the returned object, so a row made for this trigger shows the id instead of "(no
    // id)".
    if (_timerTrigger != nullptr)
        _timerTrigger->id = kRefreshTriggerId;
}

void TimerServiceDebugDialog::OnTriggerComplete() {
    Clear();
    Refresh();
}

void TimerServiceDebugDialog::OnClosed() {
    // Cancelled while the pointer is still held, as the clock needs it to know which trigger to
    // drop.
    if (TimerService* clock = _clock.Get(); clock != nullptr && _timerTrigger != nullptr)
        clock->CancelTrigger(_timerTrigger);
    _timerTrigger.reset();
    _clicks.clear();
    DialogBase::OnClosed();
}

void TimerServiceDebugDialog::RegisterType() {
    static const bool once = [] {
        // The row type is registered along with the dialog because its clones are looked up by
        // that component. Its own guard makes repeated calls harmless.
        TimerEventRequestDisplay::RegisterType();
        using Engine::Fields;
        using D = TimerServiceDebugDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "TimerServiceDebugDialog", {Fields::Field("_timerServiceNowText", &D::_timerServiceNowText),
                                        Fields::Field("_systemNowText", &D::_systemNowText),
                                        Fields::Field("_requestItemTemplate", &D::_requestItemTemplate),
                                        Fields::Field("_requestItemContainer", &D::_requestItemContainer),
                                        Fields::Field("_refreshButton", &D::_refreshButton),
                                        Fields::Field("_syncButton", &D::_syncButton),
                                        Fields::Field("_autoRefreshButton", &D::_autoRefreshButton),
                                        Fields::Field("_closeButton", &D::_closeButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Utilities::DebugErrors
