/*
 * Declares an enum and a parent and child record whose id is kept as a GSObject property, not as a
 * C++ member.
 */
#pragma once
// Small record classes the save-store tests build graphs from.

#include <cstdint>
#include <string>

#include "save/records/GSObject.h"

namespace Testing {

// Names and values are repeated in the MOORFIELD_ENUM_TYPE table; change both together.
enum class TestMood : int32_t { Calm = 0, Busy = 1, Sleepy = 2 };

class TestRecord : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(TestRecord)
public:
    TestRecord();
    explicit TestRecord(std::string id);

    std::string id() { return GetProperty<std::string>(std::string(), "id"); }
};

class TestChildRecord : public TestRecord {
    MOORFIELD_GSOBJECT(TestChildRecord)
public:
    TestChildRecord();
};

}  // namespace Testing
