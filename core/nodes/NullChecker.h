#pragma once
// Utilities::Extensions::NullChecker: the unassigned-reference report screens
// run at creation. A missing reference is logged as an exception naming its
// type and the owner, and the caller carries on; nothing is thrown or repaired.
//
// "Null" means: a null pointer, an absent or destroyed Engine::Ref, an empty
// smart pointer, std::function or std::optional. Other types are values and
// are never null, so checking them does nothing.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/types/FullTypeName.h"
#include "engine/Object.h"

namespace Utilities::Extensions {

namespace NullCheckerDetail {

template <class T>
struct Nullable : std::false_type {};
template <class T>
struct Nullable<T*> : std::true_type {
    using Referenced = T;
    static bool IsNull(T* v) { return v == nullptr; }
};
template <class T>
struct Nullable<Engine::Ref<T>> : std::true_type {
    using Referenced = T;
    static bool IsNull(const Engine::Ref<T>& v) { return !v; }
};
template <class T>
struct Nullable<std::shared_ptr<T>> : std::true_type {
    using Referenced = T;
    static bool IsNull(const std::shared_ptr<T>& v) { return !v; }
};
template <class T>
struct Nullable<std::unique_ptr<T>> : std::true_type {
    using Referenced = T;
    static bool IsNull(const std::unique_ptr<T>& v) { return !v; }
};
template <class T>
struct Nullable<std::optional<T>> : std::true_type {
    using Referenced = T;
    static bool IsNull(const std::optional<T>& v) { return !v.has_value(); }
};
template <class R, class... A>
struct Nullable<std::function<R(A...)>> : std::true_type {
    using Referenced = std::function<R(A...)>;
    static bool IsNull(const std::function<R(A...)>& v) { return !v; }
};

// "Name (Full.Type.Name)", or "null" for no owner.
std::string OwnerText(const Engine::Object* owner);
void Report(const std::string& message);

}  // namespace NullCheckerDetail

class NullChecker {
public:
    template <class T>
    static void CheckForNull(const Engine::Object* owner, const T& value) {
        using N = NullCheckerDetail::Nullable<std::decay_t<T>>;
        if constexpr (N::value) {
            if (!N::IsNull(value))
                return;
            NullCheckerDetail::Report(Moorfield::Core::FullTypeName<typename N::Referenced>() +
                                      " is null. Please assign parameter to " +
                                      NullCheckerDetail::OwnerText(owner) + ".");
        }
    }

    template <class T>
    static void CheckForNull(const Engine::Object* owner, const T& value, std::string_view objectName) {
        using N = NullCheckerDetail::Nullable<std::decay_t<T>>;
        if constexpr (N::value) {
            if (!N::IsNull(value))
                return;
            NullCheckerDetail::Report(Moorfield::Core::FullTypeName<typename N::Referenced>() +
                                      " is null. Please assign parameter to " +
                                      NullCheckerDetail::OwnerText(owner) +
                                      ". Object name: " + std::string(objectName) + ".");
        }
    }

    // Whether the component is missing; a missing one is logged.
    template <class T>
    static bool IsComponentNull(const Engine::Object* /*owner*/, const T& value,
                                std::string_view objectName) {
        using N = NullCheckerDetail::Nullable<std::decay_t<T>>;
        if constexpr (N::value) {
            if (!N::IsNull(value))
                return false;
            NullCheckerDetail::Report(Moorfield::Core::FullTypeName<typename N::Referenced>() +
                                      " component is not found on " + std::string(objectName) + " object");
            return true;
        } else {
            return false;
        }
    }
};

}  // namespace Utilities::Extensions
