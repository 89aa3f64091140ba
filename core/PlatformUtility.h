#pragma once
// The build's platform and backend environment. The game is built as its
// Android build: the desktop host plays the phone. The environment (isDev,
// isStage, isProd) is the build flavour; exactly one of them is true. The editor
// and headless queries ask the engine at run time.
//
// Threading: any thread (the engine queries read facts the host set at start-up).

#include <cstdint>

#include "core/BuildFlavour.h"

enum class Platform : int32_t {
    None = 0,
    Android = 1,
    iOS = 2,
    Mobile = 3,
    FacebookGameroomPC = 4,
    FacebookGameroomOSX = 8,
    FacebookGameroom = 12,
    SteamPC = 16,
    SteamOSX = 32,
    Steam = 48,
    PC = 20,
    OSX = 40,
    Standalone = 60,
    All = 63,
};

class PlatformUtility {
public:
    static constexpr Platform GetPlatform() { return Platform::Android; }
    static constexpr bool isMobile = true;
    static constexpr bool isAndroid = true;
    static constexpr bool isiOS = false;
    static constexpr bool isSteam = false;
    static constexpr bool isPC = false;
    static constexpr bool isOSX = false;
    static constexpr bool isFacebookGameroom = false;
    static constexpr bool isStandalone = false;
#if defined(MOORFIELD_DEV)
    static constexpr bool isDev = true;
#else
    static constexpr bool isDev = false;
#endif
#if defined(MOORFIELD_STAGE)
    static constexpr bool isStage = true;
#else
    static constexpr bool isStage = false;
#endif
#if defined(MOORFIELD_PRODUCTION)
    static constexpr bool isProd = true;
#else
    static constexpr bool isProd = false;
#endif

    static bool isEditor();
    static bool isWindowsEditor();
    static bool isOSXEditor();
    static bool isEngineHeadlessMode();

    // True for exactly the values this build's platform answers to: Android,
    // Mobile and All; false for every other value and combination.
    static constexpr bool IsPlatform(Platform platform) {
        return platform == Platform::Android || platform == Platform::Mobile || platform == Platform::All;
    }
};

static_assert(PlatformUtility::isDev + PlatformUtility::isStage + PlatformUtility::isProd == 1);
