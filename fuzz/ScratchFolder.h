#pragma once
// The folder a fuzz target writes its files in: one per process, made on first
// use and removed at exit. It is in memory (/dev/shm) where the machine has
// that: the game's atomic writes flush the file and its folder to the disk,
// which on a disk costs milliseconds a write and would set the pace of the
// whole run; the bytes and the calls are the same either way.
//
// Threading: the fuzzing thread.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace FuzzScratch {

inline const std::string& Folder() {
    static const std::string folder = [] {
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path parent =
            std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0
                ? memory
                : std::filesystem::temp_directory_path();
        std::string path = (parent / "moorfield-fuzz-XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr)
            std::abort();
        static const std::string removed = path;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return path;
    }();
    return folder;
}

}  // namespace FuzzScratch
