/*
 * Compares the screen's aspect ratio with the specified one at start and runs the base class's
 * adjustments, without the notch offset, if the chosen rule holds.
 */
#include "core/ui/DeviceAspectTransform.h"

#include <string>

#include "core/ui/DeviceUtilities.h"
#include "engine/SystemExceptions.h"

namespace {

// Gives null for a value outside the enumeration; Matches then puts the number in its error text.
const char* ActivationName(DeviceAspectTransform::ActivationBehaviour b) {
    using B = DeviceAspectTransform::ActivationBehaviour;
    switch (b) {
        case B::OnlySpecifiedAspect:
            return "OnlySpecifiedAspect";
        case B::SpecifiedAspectAndWider:
            return "SpecifiedAspectAndWider";
        case B::SpecifiedAspectAndThinner:
            return "SpecifiedAspectAndThinner";
        case B::WiderThanSpecified:
            return "WiderThanSpecified";
        case B::ThinnerThanSpecified:
            return "ThinnerThanSpecified";
    }
    return nullptr;
}

}  // namespace

bool DeviceAspectTransform::Matches(float a) const {
    const float s = _specifiedAspectRatio;
    const bool same = DeviceUtilities::Approximately(a, s);
    switch (_activatesOn) {
        case ActivationBehaviour::OnlySpecifiedAspect:
            return same;
        case ActivationBehaviour::SpecifiedAspectAndWider:
            // The tolerance is applied on top of the plain comparison, so a ratio a rounding error
            // below the specified one still counts as equal here. The two strict rules further
            // down use it the other way, to keep near-equal ratios out.
            return a >= s || same;
        case ActivationBehaviour::SpecifiedAspectAndThinner:
            return a <= s || same;
        case ActivationBehaviour::WiderThanSpecified:
            return a >= s && !same;
        case ActivationBehaviour::ThinnerThanSpecified:
            return a <= s && !same;
    }
    const char* name = ActivationName(_activatesOn);
    throw Engine::NotImplementedException(
        std::string("DeviceAspectTransform does not know how to handle ActivationBehaviour: ") +
        (name ? name : std::to_string(int32_t(_activatesOn))));
}

void DeviceAspectTransform::TryApplyAllTransforms() {
    // Both sides become float before the division, so the ratio keeps its fraction.
    const float aspect = float(DeviceUtilities::DeviceWidth()) / float(DeviceUtilities::DeviceHeight());
    if (Matches(aspect))
        ApplyAllTransforms(false);
}

void DeviceAspectTransform::Start() {
    TryApplyAllTransforms();
}
