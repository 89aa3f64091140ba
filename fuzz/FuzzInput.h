#pragma once
// What the fuzz targets share: a log that writes nothing (a target prints
// nothing per input), and an input cut into NUL-separated parts.
//
// Threading: the fuzzing thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace FuzzInput {

// Silences the game's log for the rest of the run; idempotent.
inline void QuietLog() {
    static const bool quiet = [] {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        return true;
    }();
    (void)quiet;
}

// The bytes from `from` on, cut at NUL bytes into exactly `count` parts (the
// last part keeps any further NULs; missing parts are empty).
inline std::vector<std::string> Parts(const uint8_t* data, size_t size, size_t from, size_t count) {
    std::vector<std::string> parts(1);
    for (size_t i = from; i < size; ++i) {
        if (data[i] == 0 && parts.size() < count)
            parts.emplace_back();
        else
            parts.back() += char(data[i]);
    }
    parts.resize(count);
    return parts;
}

}  // namespace FuzzInput
