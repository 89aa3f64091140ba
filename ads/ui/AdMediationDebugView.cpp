#include "ads/ui/AdMediationDebugView.h"

#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"

namespace {

bool Read(const std::function<bool()>& value) {
    return value && value();
}

void Show(const Engine::ComponentReference<Engine::Toggle>& toggle, bool on) {
    if (Engine::Toggle* target = toggle.Get())
        target->SetIsOnWithoutNotify(on);
}

}  // namespace

AdMediationDebugView::Switches& AdMediationDebugView::switches() {
    return Engine::Wired<Switches>("ads");
}

bool AdMediationDebugView::DevelopmentBuild() {
    const auto& development = switches().developmentBuild;
    return development ? development() : PlatformUtility::isDev;
}

void AdMediationDebugView::Start() {
    if (!DevelopmentBuild()) {
        // A shipped build forces no failure: the panel goes.
        node()->SetActive(false);
        return;
    }
    const Switches& s = switches();
    const auto bind = [this](const Engine::ComponentReference<Engine::Toggle>& toggle,
                             void (AdMediationDebugView::*handler)(bool)) {
        if (Engine::Toggle* target = toggle.Get())
            _toggles.push_back(
                target->onValueChanged.Subscribe([this, handler](bool on) { (this->*handler)(on); }));
    };
    bind(_forceErrorToggle, &AdMediationDebugView::OnForceErrorToggleValueChanged);
    bind(_forceNoAdsAvailableToggle, &AdMediationDebugView::OnForceNoAdsToggleValueChanged);
    Show(_forceNoAdsAvailableToggle, Read(s.forceNoAdsAvailable));
    Show(_forceAdTimeoutErrorToggle, Read(s.forceAdTimeout));
    bind(_forceAdTimeoutErrorToggle, &AdMediationDebugView::OnForceAdTimeoutToggleValueChanged);
    bind(_forceDisplayAttPromptToggle, &AdMediationDebugView::OnForceDisplayATTToggleChanged);
    Show(_forceDisplayAttPromptToggle, Read(s.alwaysShowTrackingPrompt));
    RefreshViewState();
}

const AdMediationError* AdMediationDebugView::ErrorAt(int32_t index) const {
    if (index < 0 || size_t(index) >= _dropDownData.size()) {
        Moorfield::Core::Debug::LogWarning("[AdMediation] the debug view has no error at " +
                                           std::to_string(index));
        return nullptr;
    }
    return &_dropDownData[size_t(index)];
}

void AdMediationDebugView::OnDropdownValueChanged(int32_t index) {
    if (!DevelopmentBuild())
        return;
    selectedError = index;
    const Switches& s = switches();
    if (!Read(s.forceDebugErrors) || !s.enableForceDebugErrors)
        return;
    if (const AdMediationError* error = ErrorAt(index))
        s.enableForceDebugErrors(*error);
}

void AdMediationDebugView::OnForceErrorToggleValueChanged(bool on) {
    if (!DevelopmentBuild())
        return;
    const Switches& s = switches();
    if (on) {
        if (const AdMediationError* error = ErrorAt(selectedError);
            error != nullptr && s.enableForceDebugErrors)
            s.enableForceDebugErrors(*error);
    } else if (s.disableForceDebugErrors) {
        s.disableForceDebugErrors();
    }
    RefreshViewState();
}

void AdMediationDebugView::OnForceNoAdsToggleValueChanged(bool on) {
    if (!DevelopmentBuild())
        return;
    if (switches().setForceNoAdsAvailable)
        switches().setForceNoAdsAvailable(on);
    RefreshViewState();
}

void AdMediationDebugView::OnForceAdTimeoutToggleValueChanged(bool on) {
    if (!DevelopmentBuild())
        return;
    if (switches().setForceAdTimeout)
        switches().setForceAdTimeout(on);
    RefreshViewState();
}

void AdMediationDebugView::OnForceDisplayATTToggleChanged(bool on) {
    if (!DevelopmentBuild())
        return;
    if (switches().setAlwaysShowTrackingPrompt)
        switches().setAlwaysShowTrackingPrompt(on);
    RefreshViewState();
}

void AdMediationDebugView::RefreshViewState() {
    if (Engine::Toggle* prompt = _forceDisplayAttPromptToggle.Get())
        prompt->SetInteractable(true);
}

void AdMediationDebugView::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using V = AdMediationDebugView;
        Fields::Register<V, Engine::SerializableComponent>(
            "AdMediationDebugView",
            {Fields::Field("_forceErrorToggle", &V::_forceErrorToggle),
             Fields::Field("_forceNoAdsAvailableToggle", &V::_forceNoAdsAvailableToggle),
             Fields::Field("_forceAdTimeoutErrorToggle", &V::_forceAdTimeoutErrorToggle),
             Fields::Field("_forceDisplayAttPromptToggle", &V::_forceDisplayAttPromptToggle),
             Fields::Field("_dropDownData", &V::_dropDownData)});
        return true;
    }();
    (void)once;
}
