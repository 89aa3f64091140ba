#pragma once
// The minimum device the game asks for: memory and the OpenGL version. Falling
// short only warns the player (once per client version); the game still runs.
// Other graphics APIs always pass.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// The graphics warning, carrying its formatted text; it selects the graphics
// warning in the preloader's error dialog.
class InsufficientGraphicsDeviceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The memory warning, the same way.
class InsufficientMemoryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A version of two to four dot-separated numbers; the parts not given are absent
// and compare below any given part (3.0 < 3.0.0).
struct GraphicsVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = -1;
    int32_t revision = -1;

    // Throws std::invalid_argument when the text is not such a version.
    static GraphicsVersion Parse(const std::string& text);
    std::string ToString() const;
    friend auto operator<=>(const GraphicsVersion&, const GraphicsVersion&) = default;
};

class MinimumSpecConstants {
public:
    static constexpr int32_t MINIMUM_RAM_MB = 1024;
    static constexpr int32_t MINIMUM_RAM_MB_EXCLUDING_OS = 980;
    static constexpr GraphicsVersion MINIMUM_OPEN_GL_GRAPHICS_LEVEL{3, 0, -1, -1};
};

class MinimumSpecUtility {
public:
    static constexpr const char* OpenGL = "OpenGL";

    // The device's graphics API version text, read once on first use.
    static const std::string& GraphicDeviceVersion();
    static int32_t SystemRam();

    static bool IsSystemRamSufficient();
    static bool IsRamSufficient(int32_t megabytes);
    static bool IsSystemGraphicsDeviceSufficient();
    static bool IsGraphicsDeviceSufficient(const std::string& versionText);
    // Throws std::invalid_argument when a part that starts with a digit is no version.
    static bool IsOpenGlVersionSufficient(const std::string& versionText);
    static GraphicsVersion OpenGLVersion(const std::string& versionText);
    // "OpenGL" and the dotted version for an OpenGL driver ("OpenGL3.2"), else
    // the driver's text; computed once.
    static const std::string& GraphicVersion();

    // Forgets what was read once (tests, which change the device).
    static void ResetCache();

private:
    static std::optional<std::string>& DeviceVersionCache();
    static std::optional<std::string>& GraphicVersionCache();
};
