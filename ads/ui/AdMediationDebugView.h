#pragma once
// AdMediationDebugView: the developer panel that switches the ad mediation's
// debug failures: a forced error (one of the listed errors, some of which are
// credited as rewards), no video available, a time-out, and the tracking
// prompt shown every time. Outside development builds it disables itself at
// start and its handlers change nothing, so a shipped build cannot force a
// credited error.
//
// The switches are the mediation's and the tracking prompt's; they reach the
// view through switches(), which the boot fills; an empty switch does nothing
// and reads as off.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "data/records/AdMediationError.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

class AdMediationDebugView : public Engine::SerializableComponent {
public:
    struct Switches {
        std::function<bool()> forceDebugErrors;
        std::function<void(const AdMediationError&)> enableForceDebugErrors;
        std::function<void()> disableForceDebugErrors;
        std::function<bool()> forceNoAdsAvailable;
        std::function<void(bool)> setForceNoAdsAvailable;
        std::function<bool()> forceAdTimeout;
        std::function<void(bool)> setForceAdTimeout;
        std::function<bool()> alwaysShowTrackingPrompt;
        std::function<void(bool)> setAlwaysShowTrackingPrompt;
        // Whether this is a development build; empty: the build's flavour.
        std::function<bool()> developmentBuild;
    };
    static Switches& switches();
    static bool DevelopmentBuild();

    // --- set in the scene ---
    Engine::ComponentReference<Engine::Toggle> _forceErrorToggle, _forceNoAdsAvailableToggle,
        _forceAdTimeoutErrorToggle, _forceDisplayAttPromptToggle;
    // The errors the dropdown offers, in its order (design data).
    std::vector<AdMediationError> _dropDownData;
    // The dropdown's current entry.
    int32_t selectedError = 0;

    void OnDropdownValueChanged(int32_t index);
    void OnForceErrorToggleValueChanged(bool on);
    void OnForceNoAdsToggleValueChanged(bool on);
    void OnForceAdTimeoutToggleValueChanged(bool on);
    void OnForceDisplayATTToggleChanged(bool on);
    void RefreshViewState();

    static void RegisterType();

protected:
    void Start() override;

private:
    const AdMediationError* ErrorAt(int32_t index) const;

    std::vector<Engine::Subscription> _toggles;
};
