#pragma once
// The standard error kinds, as the core library names them: the engine's own.
//
// Threading: any thread.

#include "engine/SystemExceptions.h"

namespace Moorfield::Core {

using Engine::ArgumentException;
using Engine::ArgumentNullException;
using Engine::ArgumentOutOfRangeException;
using Engine::FileNotFoundException;
using Engine::IndexOutOfRangeException;
using Engine::InvalidCastException;
using Engine::InvalidOperationException;
using Engine::IOException;
using Engine::KeyNotFoundException;
using Engine::kNullReferenceMessage;
using Engine::NotImplementedException;
using Engine::NullReferenceException;
using Engine::OverflowException;

}  // namespace Moorfield::Core
