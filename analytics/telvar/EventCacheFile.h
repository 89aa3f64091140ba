#pragma once
// The batching logger's cache file "eventCache.dat": the list of cached event
// maps in the binary object-graph form of the platform's serializer (a list of
// string-keyed dictionaries whose values are texts, integers, floats, doubles,
// booleans, nested dictionaries and lists of them).
//
// Reading builds nothing the file names: only those collection and value kinds
// are understood, and a record of any other type (a class of some library, an
// unknown system type) makes the whole file unreadable, as does a torn or
// malformed stream. Sizes are bounded (kMaxFileBytes, element counts within
// the bytes left, nesting at most kMaxDepth), so any bytes read safely.
//
// Threading: any thread (pure functions; the logger runs them on its workers).

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace Moorfield::Services::Telvar {

class EventCacheFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EventCacheFile {
public:
    static constexpr size_t kMaxFileBytes = size_t(512) << 20;
    static constexpr int kMaxDepth = 32;

    // The serialized form of the list (each element an object).
    static std::string Write(const std::vector<Engine::Json>& events);
    // The list the bytes hold; throws EventCacheFormatError for anything else.
    static std::vector<Engine::Json> Read(std::string_view bytes);
};

}  // namespace Moorfield::Services::Telvar
