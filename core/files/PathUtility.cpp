/*
 * Cuts, joins and cleans path text, and asks the file system or the environment where text is not
 * enough. The functions that split a path look for '/' alone, so a path with back slashes must be
 * converted before it reaches them. No state is kept between calls.
 */
#include "core/files/PathUtility.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

bool PathUtility::DoesFileExist(const std::string& path) {
    // With an error code the call does not throw for a missing or unreadable path; the answer is
    // simply false.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool PathUtility::DoesDirectoryExist(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string PathUtility::ConvertBackSlashesToForwardSlashes(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string PathUtility::GetFullPath(const std::string& path) {
    std::error_code ec;
    // A relative path is taken from the current directory, then "." and ".." are resolved in the
    // text alone, without following symbolic links: in /w, "a/../b" becomes "/w/b".
    fs::path full = fs::absolute(fs::path(path), ec).lexically_normal();
    return ConvertBackSlashesToForwardSlashes(full.string());
}

std::string PathUtility::CombinePaths(const std::string& first, const std::string& second) {
    if (second.empty())
        return ConvertBackSlashesToForwardSlashes(first);
    if (first.empty() || second.front() == '/')
        return ConvertBackSlashesToForwardSlashes(second);
    const char last = first.back();
    // Either kind of slash at the end of first counts as the separator, so "a/" and "b" give
    // "a/b", not "a//b".
    const std::string joined = (last == '/' || last == '\\') ? first + second : first + "/" + second;
    return ConvertBackSlashesToForwardSlashes(joined);
}

std::string PathUtility::GetFileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathUtility::GetFileNameWithoutExtension(const std::string& path) {
    const std::string name = GetFileName(path);
    // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".config" gives an empty name.
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string PathUtility::GetDirectoryName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return "";
    // The root needs its own case, since cutting at index 0 would lose it: "/a" gives "/", while
    // "/" itself has no parent and gives "".
    if (slash == 0)
        return path.size() == 1 ? "" : "/";
    return path.substr(0, slash);
}

std::string PathUtility::GetParentDirectoryName(const std::string& path) {
    std::string trimmed = path;
    // Trailing slashes go first, or the last piece would count as empty: "/a/b/c/" becomes
    // "/a/b/c", its directory is "/a/b" and the result "b".
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return GetFileName(GetDirectoryName(ConvertBackSlashesToForwardSlashes(trimmed)));
}

static std::string Env(const char* name, const std::string& fallback) {
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string PathUtility::GetDirectoryPath(SpecialFolder folder) {
    const std::string home = Env("HOME", "/");
    switch (folder) {
        case SpecialFolder::MyDocuments:
        case SpecialFolder::Personal:
        case SpecialFolder::UserProfile:
            return ConvertBackSlashesToForwardSlashes(home);
        case SpecialFolder::Desktop:
            return CombinePaths(home, "Desktop");
        case SpecialFolder::ApplicationData:
            return ConvertBackSlashesToForwardSlashes(Env("XDG_CONFIG_HOME", home + "/.config"));
        case SpecialFolder::LocalApplicationData:
            return ConvertBackSlashesToForwardSlashes(Env("XDG_DATA_HOME", home + "/.local/share"));
    }
    return home;
}

std::vector<std::string> PathUtility::GetFilesInDirectory(const std::string& folder,
                                                          const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list; an error while advancing ends the loop
    // and keeps the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string extension = it->path().extension().string();
        for (const auto& wanted : extensions) {
            if (extension == wanted) {
                out.push_back(ConvertBackSlashesToForwardSlashes(it->path().string()));
                // Stops at the first match, so an extension given twice does not list the file
                // twice.
                break;
            }
        }
    }
    return out;
}

std::string PathUtility::ToFilenameSafe(const std::string& value, bool spacesAllowed,
                                        const std::string& replacement) {
    std::string out;
    for (size_t i = 0; i < value.size();) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c < 0x80) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || (spacesAllowed && c == ' ');
            if (ok)
                out += char(c);
            else
                out += replacement;
            ++i;
            continue;
        }
        // One replacement per UTF-16 unit of the character: two beyond the basic plane.
        size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A character cut off at the end of the text is limited to the bytes left, so i cannot
        // pass the end.
        length = std::min(length, value.size() - i);
        out += replacement;
        if (length == 4)
            out += replacement;
        i += length;
    }
    return out;
}
