#pragma once
// Included first by a source file in which GCC 12's optimiser reports
// overlapping or oversized copies inside std::string's own inlined code
// (char_traits.h, basic_string.h) where the file joins or assigns short
// strings: GCC bugs 105329 and 105651, mended in GCC 13. The reports name the
// library's memcpy with sizes no string can have; no copy of ours is involved.
// The two checks are turned off for the rest of that one file, and only for
// GCC before 13: other files, other compilers and newer GCC keep them.
//
// No code; any thread.

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
