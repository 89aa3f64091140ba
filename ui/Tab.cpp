/*
 * Keeps a toggle's selected look and its badge in step with their sources. The look follows the
 * toggle's value through the subscription made in Awake; the badge follows _checkFunc through
 * Check, which runs on enabling and on each badge event. Check may run before Initialize has
 * chosen a check function, and then it leaves the badge alone.
 */
#include "ui/Tab.h"

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFields.h"
#include "ui/ports/BadgeNotificationService.h"

void Tab::Awake() {
    Engine::Toggle::Awake();
    _valueChanged = onValueChanged.Subscribe([this](bool on) { HandleValueChanged(on); });
}

void Tab::OnEnable() {
    Engine::Toggle::OnEnable();
    Check();
}

void Tab::Initialize() {
    if (Engine::Image* badge = notificationImage.Get())
        badge->SetEnabled(false);
    if (BadgeNotificationService* badges = BadgeNotificationService::instance())
        _badgeChanged = badges->OnAffordableItemChanged().Subscribe([this] { AffordableItemChanged(); });
    if (tabType == TabType::Unlock)
        _checkFunc = &Tab::CheckBreakpoints;
    // The subscription reports later changes only, so the look for the current value is applied by
    // hand.
    HandleValueChanged(isOn());
}

// The alpha switches between 1 and 0 in one step and the node stays active. A node without a fade
// group is left as it is.
void Tab::HandleValueChanged(bool on) {
    if (Engine::Node* state = selectedState.Get())
        if (Engine::CanvasGroup* fade = state->GetComponent<Engine::CanvasGroup>())
            fade->alpha = on ? 1.0f : 0.0f;
}

void Tab::Check() {
    const BadgeNotificationService* badges = BadgeNotificationService::instance();
    // Until the service is set up the badge keeps its present state instead of being turned off.
    if (badges == nullptr || !badges->isSetup() || !_checkFunc)
        return;
    const bool shown = _checkFunc();
    if (Engine::Image* badge = notificationImage.Get())
        badge->SetEnabled(shown);
}

bool Tab::CheckBreakpoints() {
    const BadgeNotificationService* badges = BadgeNotificationService::instance();
    return badges != nullptr && badges->hasBreakpoints();
}

void Tab::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        // The 6 matches the number of TabType values, 0 to 5.
        F::Register<Tab, Engine::Toggle>("Tab",
                                         {Engine::EnumField<6>("tabType", &Tab::tabType, TabType::None),
                                          F::Field("notificationImage", &Tab::notificationImage),
                                          F::Field("selectedState", &Tab::selectedState)});
        return true;
    }();
    (void)once;
}
