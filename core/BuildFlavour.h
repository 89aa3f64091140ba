#pragma once
// The build flavour, from the build's compile definitions: exactly one of
// MOORFIELD_DEV, MOORFIELD_STAGE and MOORFIELD_PRODUCTION is defined.

#if (defined(MOORFIELD_DEV) + defined(MOORFIELD_STAGE) + defined(MOORFIELD_PRODUCTION)) != 1
#error "Exactly one build flavour (MOORFIELD_DEV, MOORFIELD_STAGE, MOORFIELD_PRODUCTION) must be defined"
#endif

#if defined(MOORFIELD_DEV) || defined(MOORFIELD_STAGE)
#define MOORFIELD_DEBUG_LOGS 1
#else
#define MOORFIELD_DEBUG_LOGS 0
#endif

namespace Moorfield::Core {

inline constexpr bool kDebugLogs = MOORFIELD_DEBUG_LOGS != 0;

}  // namespace Moorfield::Core
