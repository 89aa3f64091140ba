#pragma once
// DeviceUtilities: what a screen element needs to know to adapt to the device:
// the unsafe bands at the top and bottom of the screen (notches, cut-outs,
// gesture bars) and the device's class (notched phone, iPad, 4:3 screen,
// opened foldable phone).
//
// The bands are measured once, when the instance is made on first use, from
// the device's safe area and cut-outs (engine/Device.h); a later rotation or
// window change is not reflected. ResetInstance drops the instance so that the
// next use measures again (tests change the device between cases).
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

enum class DeviceModel : int32_t { None = 0, All = 1, IPhoneX = 2, IPad = 3, IPadAspectDevice = 4 };

const char* DeviceModelName(DeviceModel model);

class DeviceUtilities {
public:
    static constexpr float IPAD_ASPECT = 4.0f / 3.0f;
    static const std::vector<std::string> _foldablePhonesModels;

    static DeviceUtilities& Instance();
    static void ResetInstance();

    // (0.5, 1) anchored at the top centre, the screen's width, the band's height.
    Engine::Rect TopExtraSpace;
    // (0.5, 0) anchored at the bottom centre.
    Engine::Rect BottomExtraSpace;

    bool doesDeviceHasANotch() const { return _doesDeviceHasANotch; }

    // None: false; All: true; IPhoneX: notched; IPad, IPadAspectDevice: those
    // tests. Any other value throws Engine::NotImplementedException.
    bool IsDevice(DeviceModel model) const;

    static bool IsIPad() { return IsIPadDevice(); }
    static bool IsIPadDevice();
    // Height over width is 4:3.
    static bool IsIPadAspectDevice();
    // A foldable model and a screen wider than 1000 pixels.
    static bool IsFoldablePhoneOpen();

    static int DeviceWidth();
    static int DeviceHeight();
    // Height divided by width.
    static float DeviceAspectRatio();

    // The two measures; the constructor runs the one of the build's platform.
    void Initialize();
    void InitializeForIos();

    // Rounded to the nearest integer, halves to the even neighbour.
    static float Round(float value);
    // |a - b| below max(1e-6 × max(|a|, |b|), 8 × the smallest positive float).
    static bool Approximately(float a, float b);

private:
    DeviceUtilities();
    bool _doesDeviceHasANotch = false;
};
