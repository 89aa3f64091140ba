#pragma once
// Moorfield::Core::StringFile: a SerializedFile whose record is the file's text
// itself, written unchanged (pretty print means nothing here) and read back
// with CleanString applied to the whole text, as it is not parsed. A missing
// file loaded without a default maker reads as "{}" and a line feed.
//
// Threading: one thread at a time per instance.

#include <memory>
#include <string>

#include "core/files/SerializedFile.h"

namespace Moorfield::Core {

class StringFile : public SerializedFile<std::string> {
public:
    StringFile() = default;
    StringFile(const std::string& directory, const std::string& baseName)
        : SerializedFile(directory, baseName) {}

    using SerializedFile::Save;
    void Save(const std::string& text, bool) override {
        try {
            WriteData(text);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }

protected:
    Record BuildData(const std::string& text) override {
        return std::make_shared<std::string>(CleanString(text));
    }
};

}  // namespace Moorfield::Core
