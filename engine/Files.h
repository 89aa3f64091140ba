#pragma once
// File helpers. Every file the game writes goes through WriteAtomic: the bytes
// go to a temporary file in the same folder, are flushed to disk and then
// renamed over the old file, so a crash leaves the old file or the new one,
// never a torn one.
//
// Threading: any thread; two writers of one path must be serialised by the caller.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Files {
public:
    // Writes the whole file atomically; creates missing parent folders. Throws
    // FileError with the path and the system's reason on failure.
    // A private file is readable and writable by its owner only (mode 0600);
    // any other gets the mode the umask leaves of 0666.
    static void WriteAtomic(const std::string& path, std::string_view bytes, bool isPrivate = false);
    // The whole file, or nothing when it does not exist or cannot be read.
    static std::optional<std::string> ReadAll(const std::string& path);
    static bool Exists(const std::string& path);
    static void CreateDirectories(const std::string& path);
    // Removes a file; a missing file is not an error, any other failure throws
    // FileError.
    static void Remove(const std::string& path);
    // Removes the temporary files that writes of this path cut short left
    // behind. Call it when the file's owner opens it, before it writes.
    static void RemoveStaleTemporaries(const std::string& path);
};

}  // namespace Engine
