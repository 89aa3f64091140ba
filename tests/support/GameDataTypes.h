#pragma once
// Every module's design-data types and data kinds registered, as the boot's
// RegisterGameDataTypes (boot/GameDataTypes.h) registers them, for the test
// programs that link the modules but not the boot. Idempotent.

namespace Testing {

void RegisterAllDataTypes();

}  // namespace Testing
