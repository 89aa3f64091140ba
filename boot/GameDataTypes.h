#pragma once
// Registers every design-data type the data load reads with the field registry,
// and every kind of design data with the data load: the data module's own
// (configuration assets, data lists and their references) first, then each
// module's, by that module's own registration. The boot calls it before the
// first load; the programs, benchmarks and fuzz targets call it the same way.
// Idempotent.
//
// Threading: before the frame loop, or on the main thread.

void RegisterGameDataTypes();
