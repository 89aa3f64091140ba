/*
 * Works out how much of the top and bottom of the screen is unusable and sorts the device into
 * classes. Instance() builds the object on first use, and its constructor runs one of two
 * measures, which fill the band rectangles and the notch flag from the device facts. IsDevice
 * reads that stored flag for the notched class, whereas the iPad, aspect and foldable tests read
 * the device facts again at each call.
 */
#include "core/ui/DeviceUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/PlatformUtility.h"
#include "engine/Device.h"
#include "engine/SystemExceptions.h"
#include "engine/Wiring.h"

namespace {

std::unique_ptr<DeviceUtilities>& Slot() {
    return Engine::Wired<std::unique_ptr<DeviceUtilities>, struct SlotTable>("core");
}

// A band that a cut-out or the safe area takes at least a pixel of grows by
// this margin, so that nothing sits right against the cut.
constexpr float kBandMargin = 15;

}  // namespace

const std::vector<std::string> DeviceUtilities::_foldablePhonesModels = {
    "SM-F900", "SM-F916B", "SCG05", "SM-F926B", "SCG11", "SC-55B", "SM-F936", "SCG16", "SC-55C"};

const char* DeviceModelName(DeviceModel model) {
    switch (model) {
        case DeviceModel::None:
            return "None";
        case DeviceModel::All:
            return "All";
        case DeviceModel::IPhoneX:
            return "IPhoneX";
        case DeviceModel::IPad:
            return "IPad";
        case DeviceModel::IPadAspectDevice:
            return "IPadAspectDevice";
    }
    return nullptr;
}

DeviceUtilities& DeviceUtilities::Instance() {
    auto& slot = Slot();
    if (!slot)
        slot.reset(new DeviceUtilities());
    return *slot;
}

void DeviceUtilities::ResetInstance() {
    Slot().reset();
}

// Both branches must compile on every platform: outside a template, the one not taken is still
// checked.
DeviceUtilities::DeviceUtilities() {
    if constexpr (PlatformUtility::isiOS)
        InitializeForIos();
    else
        Initialize();
}

float DeviceUtilities::Round(float value) {
    return std::nearbyint(value);
}

bool DeviceUtilities::Approximately(float a, float b) {
    // The second term keeps the tolerance above zero, so two zeros still compare equal under the
    // strict test. Near 4:3 the tolerance is about 1.3e-6.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

void DeviceUtilities::Initialize() {
    const Engine::DeviceFacts& d = Engine::Device::facts();
    const float width = float(d.screenWidth), height = float(d.screenHeight);
    const Engine::Rect& safe = d.safeArea;
    const float safeMargin = Round(safe.y) >= 1 ? kBandMargin : 0;
    float top = safe.y + safeMargin;
    // The first cut-out overrides the safe-area figure: a height of 80 gives a top band of 95, and
    // a height of 0 gives none.
    if (!d.cutouts.empty()) {
        top = d.cutouts.front().height;
        if (Round(top) >= 1)
            top += kBandMargin;
    }
    TopExtraSpace = {0.5f, 1.0f, width, top};
    float bottom = height - (top + safe.height + safeMargin);
    // Catches a negative remainder as well as a sub-pixel one.
    if (Round(bottom) < 1)
        bottom = 0;
    // Index 0 has already set the top band. The first later cut-out whose y rounds to 0 replaces
    // the remainder, so a height of 60 gives 75.
    for (size_t i = 1; i < d.cutouts.size(); ++i)
        if (Round(d.cutouts[i].y) == 0) {
            bottom = d.cutouts[i].height + kBandMargin;
            break;
        }
    BottomExtraSpace = {0.5f, 0.0f, width, bottom};
    _doesDeviceHasANotch = Round(top) != 0;
}

void DeviceUtilities::InitializeForIos() {
    const Engine::DeviceFacts& d = Engine::Device::facts();
    const float width = float(d.screenWidth), height = float(d.screenHeight);
    const float top = d.safeArea.y;
    // With a height of 2436, safe.y 132 and a safe height of 2202, 102 pixels remain and the band
    // takes 66.3 of them.
    float bottom = (height - (top + d.safeArea.height)) * 0.65f;
    if (Round(bottom) < 1)
        bottom = 0;
    TopExtraSpace = {0.5f, 1.0f, width, top};
    BottomExtraSpace = {0.5f, 0.0f, width, bottom};
    _doesDeviceHasANotch = Round(top) != 0;
}

bool DeviceUtilities::IsDevice(DeviceModel model) const {
    switch (model) {
        case DeviceModel::None:
            return false;
        case DeviceModel::All:
            return true;
        case DeviceModel::IPhoneX:
            return _doesDeviceHasANotch;
        case DeviceModel::IPad:
            return IsIPad();
        case DeviceModel::IPadAspectDevice:
            return IsIPadAspectDevice();
    }
    // Reached by values outside the enumeration; DeviceModelName returns null for them, so the
    // message carries the number.
    const char* name = DeviceModelName(model);
    throw Engine::NotImplementedException(
        std::string("DevicesUtilities does not know how to handle DeviceModel: ") +
        (name ? name : std::to_string(int32_t(model))));
}

bool DeviceUtilities::IsIPadDevice() {
    return Engine::Device::facts().deviceModel.find("iPad") != std::string::npos;
}

bool DeviceUtilities::IsIPadAspectDevice() {
    return Approximately(DeviceAspectRatio(), IPAD_ASPECT);
}

bool DeviceUtilities::IsFoldablePhoneOpen() {
    const std::string& model = Engine::Device::facts().deviceModel;
    // A substring match: the entry SM-F936 also covers names with a suffix, such as SM-F936B.
    const bool foldable =
        std::any_of(_foldablePhonesModels.begin(), _foldablePhonesModels.end(),
                    [&](const std::string& f) { return model.find(f) != std::string::npos; });
    return foldable && DeviceWidth() > 1000;
}

int DeviceUtilities::DeviceWidth() {
    return Engine::Device::facts().screenWidth;
}

int DeviceUtilities::DeviceHeight() {
    return Engine::Device::facts().screenHeight;
}

// Converts before dividing, as integer division would turn 2048 / 1536 into 1.
float DeviceUtilities::DeviceAspectRatio() {
    return float(DeviceHeight()) / float(DeviceWidth());
}
