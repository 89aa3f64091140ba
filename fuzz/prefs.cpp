// The device preferences file as found on disk: a file that cannot be read is
// set aside and the store starts empty; whatever the file held, the store
// reads, writes and saves without crashing, and what it saves reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    static const std::string folder = FuzzScratch::Folder() + "/prefs";
    std::filesystem::remove_all(folder);
    const std::string path = folder + "/prefs.json";
    Engine::Files::WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size));
    {
        Engine::PrefsStore prefs(path);
        for (const char* key : {"a", "b", "int", "float", "string", "player_device_id"}) {
            (void)prefs.GetInt(key, 1);
            (void)prefs.GetFloat(key, 1);
            (void)prefs.GetString(key, "x");
            (void)prefs.HasKey(key);
        }
        prefs.SetString("player_device_id", "kept");
        prefs.SetInt("a", -7);
        prefs.SetFloat("b", 0.25f);
        prefs.Save();
    }
    Engine::PrefsStore again(path);
    if (again.GetString("player_device_id") != "kept" || again.GetInt("a") != -7 ||
        again.GetFloat("b") != 0.25f)
        std::abort();  // a saved change must read back, whatever the file held before
    return 0;
}
