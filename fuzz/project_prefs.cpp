// Project preference files as found on disk: loading must fail cleanly, and a
// file that loads must never be overwritten by a failed read.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "core/files/ProjectPrefs.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    static const std::string path = FuzzScratch::Folder() + "/project_prefs.json";
    Engine::Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        Moorfield::Core::ProjectPrefsAtPath prefs(path);
        for (const char* key : {"a", "b", "i", "f"}) {
            try {
                (void)prefs.GetInt(key, 1);
                (void)prefs.GetFloat(key, 1);
                (void)prefs.GetBool(key, true);
                (void)prefs.GetString(key, "x");
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
