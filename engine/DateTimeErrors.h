#pragma once
// The failures of date and time-span arithmetic: a value outside the
// representable range (ArgumentOutOfRangeException) and an arithmetic overflow
// (OverflowException), from the engine's standard error kinds.

#include "engine/SystemExceptions.h"
