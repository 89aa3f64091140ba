#pragma once
// The standard error kinds, as the core library names them: the engine's own.
//
// Threading: any thread.

#include "engine/SystemExceptions.h"

namespace Moorfield::Core {

using Engine::ArgumentException;
using Engine::ArgumentNullException;
using Engine::ArgumentOutOfRangeException;
using Engine::KeyNotFoundException;
using Engine::IndexOutOfRangeException;
using Engine::InvalidOperationException;
using Engine::InvalidCastException;
using Engine::NotImplementedException;
using Engine::NullReferenceException;
using Engine::OverflowException;
using Engine::FileNotFoundException;
using Engine::IOException;
using Engine::kNullReferenceMessage;

}  // namespace Moorfield::Core
