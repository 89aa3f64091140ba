#pragma once
// File-system path helpers that always hand out forward slashes.
//
// Threading: any thread.

#include <string>
#include <vector>

enum class SpecialFolder {
    MyDocuments,
    Personal,
    UserProfile,
    Desktop,
    ApplicationData,
    LocalApplicationData
};

class PathUtility {
public:
    static constexpr const char* BACK_SLASH = "\\";
    static constexpr const char* FORWARD_SLASH = "/";

    static bool DoesFileExist(const std::string& path);
    static bool DoesDirectoryExist(const std::string& path);
    static std::string ConvertBackSlashesToForwardSlashes(const std::string& path);
    static std::string GetFullPath(const std::string& path);
    // Joins two pieces; a rooted second piece replaces the first.
    static std::string CombinePaths(const std::string& first, const std::string& second);
    static std::string GetFileName(const std::string& path);
    static std::string GetFileNameWithoutExtension(const std::string& path);
    // Everything before the last separator; "" when there is none.
    static std::string GetDirectoryName(const std::string& path);
    static std::string GetParentDirectoryName(const std::string& path);
    static std::string GetDirectoryPath(SpecialFolder folder);
    // Files directly inside the folder whose extension (dot included) equals one
    // of `extensions` exactly, in the order the file system lists them.
    static std::vector<std::string> GetFilesInDirectory(const std::string& folder,
                                                        const std::vector<std::string>& extensions);
    // Replaces every character that is not an ASCII letter, digit, '-' or '_'
    // (or a space, when allowed) with `replacement`, once per UTF-16 unit.
    static std::string ToFilenameSafe(const std::string& value, bool spacesAllowed,
                                      const std::string& replacement);
};
