// The driver's version text as the device reports it ("OpenGL ES 3.2 V@415.0
// (GIT@...)"): the version reader must read a version or throw
// std::invalid_argument, a version it reads must read back from its own text,
// and the minimum-spec checks built on it must answer for any text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/MinimumSpecUtility.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const GraphicsVersion version = GraphicsVersion::Parse(text);
        if (!(GraphicsVersion::Parse(version.ToString()) == version))
            std::abort();
    } catch (const std::invalid_argument&) {
    }
    try {
        (void)MinimumSpecUtility::IsOpenGlVersionSufficient(text);
    } catch (const std::invalid_argument&) {
    }
    (void)MinimumSpecUtility::IsGraphicsDeviceSufficient(text);
    return 0;
}
