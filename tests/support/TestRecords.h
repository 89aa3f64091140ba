#pragma once
// Small JSON records the file-store tests keep on disk.

#include <cstdint>
#include <string>
#include <vector>

#include "core/json/JsonRecord.h"

namespace Testing {

struct CacheRecord {
    std::string name = "default";
    int32_t score = 0;
    std::vector<std::string> tags;

    bool operator==(const CacheRecord&) const = default;
};
MOORFIELD_JSON_RECORD(CacheRecord, name, score, tags)

}  // namespace Testing
