#pragma once
// The store's developer shortcuts (a verification verdict chosen on the debug
// screen) exist in development builds only. Whether they do is a constant of
// the build's flavour, never a preference or a setting, so a stored selection
// on a release build's device changes nothing.
//
// Threading: any thread.

#include <functional>
#include <optional>

#include "core/BuildFlavour.h"

namespace StoreDevelopmentShortcuts {

#if defined(MOORFIELD_DEV)
inline constexpr bool kEnabled = true;
#else
inline constexpr bool kEnabled = false;
#endif

// The selection when shortcuts exist in this build, else none; a release build
// never asks for it.
template <class T>
std::optional<T> Honoured(const std::function<std::optional<T>()>& select) {
    if constexpr (kEnabled) {
        if (select)
            return select();
    } else {
        (void)select;
    }
    return std::nullopt;
}

}  // namespace StoreDevelopmentShortcuts
