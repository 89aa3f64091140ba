#pragma once
// Moorfield::Core::StringDirectory: a SerializedDirectory of plain text files.
//
// Threading: one thread at a time per instance.

#include <memory>
#include <string>

#include "core/files/SerializedDirectory.h"
#include "core/files/StringFile.h"

namespace Moorfield::Core {

class StringDirectory : public SerializedDirectory<StringFile, std::string> {
public:
    StringDirectory() = default;
    explicit StringDirectory(std::unique_ptr<IndexStore> indexStore)
        : SerializedDirectory(std::move(indexStore)) {}
    explicit StringDirectory(const std::string& directory) : SerializedDirectory(directory) {}

    static std::shared_ptr<StringDirectory> GetInstance(const std::string& directory) {
        return LoadInstance<StringDirectory>(directory);
    }
};

}  // namespace Moorfield::Core
