/*
 * Ties the enum and both record classes to their type names and defines the constructors.
 */
#include "TestGSObjects.h"

MOORFIELD_ENUM_TYPE(Testing::TestMood, "Testing.TestMood", {{"Calm", 0}, {"Busy", 1}, {"Sleepy", 2}});

namespace Testing {

MOORFIELD_GSOBJECT_TYPE(TestRecord, Moorfield::GenericStore::GSObject, "Testing.TestRecord");
MOORFIELD_GSOBJECT_TYPE(TestChildRecord, TestRecord, "Testing.TestChildRecord");

TestRecord::TestRecord() = default;
// Written under the same key that id() reads.
TestRecord::TestRecord(std::string id) {
    SetProperty(id, "id");
}
TestChildRecord::TestChildRecord() = default;

}  // namespace Testing
