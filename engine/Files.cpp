/*
 * Replaces files in one step by writing a temporary sibling and renaming it over the target, and
 * wraps reading, testing, creating and removing paths. A write runs in a fixed order: create
 * folder, create temporary, write, fsync, rename, fsync the folder. A failure before the rename
 * completes unlinks the temporary and throws, so the old file stays as it was. A crash in between
 * can leave a temporary, which the sweep at the end finds by its name pattern.
 */
#include "engine/Files.h"
#include "engine/FileWriteFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace Engine {

namespace fs = std::filesystem;

// Call this before any other system call, since close or unlink may overwrite errno.
static std::string Reason() {
    return std::strerror(errno);
}

// Creates a new temporary file beside the target, "<name>.tmp-XXXXXX". It is
// opened with mode 0666 (0600 when private) and the kernel takes the umask off,
// so an ordinary file gets the mode the user asked for, without reading the
// process-wide umask.
static int CreateTemporary(const fs::path& folder, const fs::path& target, bool isPrivate,
                           std::string& temp) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // One generator per thread, so concurrent writers need no lock here.
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, 'x');
        for (char& c : suffix)
            c = kLetters[random() % (sizeof kLetters - 1)];
        temp = (folder / (target.filename().string() + ".tmp-" + suffix)).string();
        // O_EXCL fails with EEXIST when the name is taken, and only that is worth another suffix;
        // any other error goes straight back with errno intact.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, isPrivate ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

std::atomic<long long> Detail::writeFailureAfter{-1};

void Files::WriteAtomic(const std::string& path, std::string_view bytes, bool isPrivate) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    // The error is ignored here because a folder that is still missing makes CreateTemporary fail,
    // and that reason is thrown.
    fs::create_directories(folder, ec);

    std::string temp;
    const int fd = CreateTemporary(folder, target, isPrivate, temp);
    if (fd < 0)
        throw FileError("cannot create a temporary file for " + path + ": " + Reason());

    size_t written = 0;
    const long long failAfter = Detail::writeFailureAfter.load();
    if (failAfter >= 0) {
        // With a limit of 10 and 4 bytes of content, all 4 are written and the call still fails.
        const size_t part = std::min(bytes.size(), size_t(failAfter));
        [[maybe_unused]] const ssize_t n = ::write(fd, bytes.data(), part);
        ::close(fd);
        ::unlink(temp.c_str());
        throw FileError("cannot write " + path + ": No space left on device");
    }
    // write may accept fewer bytes than asked, so the loop resumes at the offset reached. Empty
    // content skips it and yields an empty file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::string reason = Reason();
            ::close(fd);
            ::unlink(temp.c_str());
            throw FileError("cannot write " + path + ": " + reason);
        }
        written += size_t(n);
    }
    // Flushed before the rename, so the target's name can't reach the disk ahead of its content.
    if (::fsync(fd) != 0) {
        const std::string reason = Reason();
        ::close(fd);
        ::unlink(temp.c_str());
        throw FileError("cannot flush " + path + ": " + reason);
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = Reason();
        ::unlink(temp.c_str());
        throw FileError("cannot replace " + path + ": " + reason);
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place, so failing to open the folder isn't reported.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    // An empty file sets failbit on out, not on in, so the result is an empty string rather than
    // nullopt.
    out << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return out.str();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    // A folder gives false, as does a path that can't be examined.
    return fs::is_regular_file(path, ec);
}

void Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec)
        throw FileError("cannot create folder " + path + ": " + ec.message());
}

void Files::Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        throw FileError("cannot remove " + path + ": " + ec.message());
}

}  // namespace Engine

namespace Engine {

void Files::RemoveStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "save.dat" the prefix has 13 characters, so only 19-character names match. A live
        // writer's temporary matches too, hence the sweep must precede writing.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file())
            fs::remove(it->path(), ec);
    }
}

}  // namespace Engine
