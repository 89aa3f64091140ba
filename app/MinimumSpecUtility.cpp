/*
 * Decides whether the device meets the minimum memory and OpenGL version, and words its graphics
 * version for display. The graphics check takes the driver's text, finds the first word that
 * starts with a digit, parses it as a GraphicsVersion and compares it with the minimum. Texts that
 * do not mention OpenGL pass without parsing. The driver text and the display text are each cached
 * on first use, the second derived from the first, so ResetCache drops both together.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "app/MinimumSpecUtility.h"

#include <charconv>
#include <vector>

#include "engine/Device.h"
#include "engine/GraphicsDevice.h"
#include "engine/Log.h"
#include "engine/Wiring.h"

namespace {

// Takes digits only and up to the end of the part, so "2a", "" and numbers beyond int32_t throw.
// The test for negatives is needed because std::from_chars reads "-1", which in a GraphicsVersion
// marks an absent part. The full text is passed along for the message.
int32_t ParsePart(const std::string& text, const std::string& whole) {
    int32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last || value < 0)
        throw std::invalid_argument("Not a version: " + whole);
    return value;
}

}  // namespace

GraphicsVersion GraphicsVersion::Parse(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        std::string::size_type dot = text.find('.', start);
        // Empty pieces are kept, so "3." becomes "3" and "", and ParsePart then refuses the empty
        // one instead of reading it as 3.
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4)
        throw std::invalid_argument("Not a version: " + text);
    GraphicsVersion version;
    version.major = ParsePart(parts[0], text);
    version.minor = ParsePart(parts[1], text);
    if (parts.size() > 2)
        version.build = ParsePart(parts[2], text);
    if (parts.size() > 3)
        version.revision = ParsePart(parts[3], text);
    return version;
}

std::string GraphicsVersion::ToString() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    if (build >= 0)
        text += "." + std::to_string(build);
    if (build >= 0 && revision >= 0)
        text += "." + std::to_string(revision);
    return text;
}

std::optional<std::string>& MinimumSpecUtility::DeviceVersionCache() {
    return Engine::Wired<std::optional<std::string>, struct DeviceVersionCacheTable>("app");
}

std::optional<std::string>& MinimumSpecUtility::GraphicVersionCache() {
    return Engine::Wired<std::optional<std::string>, struct GraphicVersionCacheTable>("app");
}

// The reference points into the cache, so it must not be kept across ResetCache.
const std::string& MinimumSpecUtility::GraphicDeviceVersion() {
    std::optional<std::string>& cache = DeviceVersionCache();
    if (!cache)
        cache = Engine::GraphicsDevice::facts().graphicsDeviceVersion;
    return *cache;
}

int32_t MinimumSpecUtility::SystemRam() {
    return Engine::Device::facts().systemMemoryMegabytes;
}

bool MinimumSpecUtility::IsSystemRamSufficient() {
    return IsRamSufficient(SystemRam());
}

bool MinimumSpecUtility::IsRamSufficient(int32_t megabytes) {
    // The same as at least 980: 980 passes and 979 does not.
    return megabytes > MinimumSpecConstants::MINIMUM_RAM_MB_EXCLUDING_OS - 1;
}

bool MinimumSpecUtility::IsSystemGraphicsDeviceSufficient() {
    return IsGraphicsDeviceSufficient(GraphicDeviceVersion());
}

// Gives the device the benefit of the doubt: a version that cannot be parsed is logged and passes.
bool MinimumSpecUtility::IsGraphicsDeviceSufficient(const std::string& versionText) {
    if (versionText.find(OpenGL) == std::string::npos)
        return true;
    try {
        return IsOpenGlVersionSufficient(versionText);
    } catch (const std::exception&) {
        Engine::Log(Engine::LogType::Warning, "Unable to parse graphics device of " + versionText);
        return true;
    }
}

bool MinimumSpecUtility::IsOpenGlVersionSufficient(const std::string& versionText) {
    // Compares major, minor, build and revision in that order, with absent parts as -1. "3.0"
    // equals the minimum and passes, "3.0.0" ranks above it, and "2.1" fails on the major number.
    return OpenGLVersion(versionText) >= MinimumSpecConstants::MINIMUM_OPEN_GL_GRAPHICS_LEVEL;
}

// For "OpenGL ES 3.2 build" the words "OpenGL" and "ES" are passed over and "3.2" is parsed.
// Double spaces give empty words, which are skipped too.
GraphicsVersion MinimumSpecUtility::OpenGLVersion(const std::string& versionText) {
    std::string::size_type start = 0;
    while (start <= versionText.size()) {
        std::string::size_type space = versionText.find(' ', start);
        std::string part =
            versionText.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (!part.empty() && part[0] >= '0' && part[0] <= '9')
            return GraphicsVersion::Parse(part);
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    // With no word starting with a digit the version counts as 0.0, which is below the minimum.
    return GraphicsVersion{0, 0, -1, -1};
}

const std::string& MinimumSpecUtility::GraphicVersion() {
    std::optional<std::string>& cache = GraphicVersionCache();
    if (!cache) {
        const std::string& device = GraphicDeviceVersion();
        // Stored before parsing, so that a throw below leaves the driver's own text in the cache.
        cache = device;
        if (device.find(OpenGL) != std::string::npos) {
            try {
                cache = std::string(OpenGL) + OpenGLVersion(device).ToString();
            } catch (const std::exception&) {
                // An unreadable driver version is reported as the driver words it.
            }
        }
    }
    return *cache;
}

void MinimumSpecUtility::ResetCache() {
    DeviceVersionCache().reset();
    GraphicVersionCache().reset();
}
