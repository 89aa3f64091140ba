#pragma once
// Registers every design-data type the data load reads (configuration assets,
// data lists, the data assets they list and their references) with the field
// registry. Idempotent; call before the first load.
//
// Threading: before the frame loop, or on the main thread.

void RegisterGameDataTypes();
