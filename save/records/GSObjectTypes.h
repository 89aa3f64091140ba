#pragma once
// Record classes by type: each class derived from GSObject registers its name in
// the type registry and its default constructor here, so a save can make a
// record of the class it names.
//
// A record class puts MOORFIELD_GSOBJECT(Class) at the top of its body and
// MOORFIELD_GSOBJECT_TYPE(Class, Base, "Full.Name") in the .cpp that defines its
// constructor (so the linker keeps the registration whenever the class is used):
//
//   class SeasonState : public Moorfield::GenericStore::GSObject {
//       MOORFIELD_GSOBJECT(SeasonState)
//   public:
//       SeasonState();
//       ...
//   };
//   // SeasonState.cpp
//   MOORFIELD_GSOBJECT_TYPE(SeasonState, Moorfield::GenericStore::GSObject, "SeasonState")
//   SeasonState::SeasonState() = default;
//
// Threading: registration at static initialisation; Create from any thread.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/types/TypeRegistry.h"

namespace Moorfield::GenericStore {

class GSObject;

class GSObjectTypes {
public:
    using Factory = std::function<std::shared_ptr<GSObject>()>;

    // Registers a record class (its base must be registered, GSObject at the root).
    static const Core::Type& Register(const std::type_info& cppType, std::string fullName,
                                      const Core::Type* base, Factory factory);
    template <class T>
    static const Core::Type& Register(std::string fullName, const Core::Type* base) {
        Factory factory;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            factory = [] { return std::shared_ptr<GSObject>(std::make_shared<T>()); };
        return Register(typeid(T), std::move(fullName), base, std::move(factory));
    }

    // Whether the type is GSObject or derives from it.
    static bool IsRecordType(const Core::Type& type);
    // A new record made by the type's default constructor; null for a type that
    // is not a record or has no default constructor.
    static std::shared_ptr<GSObject> Create(const Core::Type& type);
};

}  // namespace Moorfield::GenericStore

#define MOORFIELD_GSOBJECT(Class)                             \
public:                                                       \
    static const ::Moorfield::Core::Type& StaticType();       \
    const ::Moorfield::Core::Type& GetType() const override { \
        return StaticType();                                  \
    }                                                         \
                                                              \
private:

#define MOORFIELD_GSOBJECT_CAT2(a, b) a##b
#define MOORFIELD_GSOBJECT_CAT(a, b) MOORFIELD_GSOBJECT_CAT2(a, b)
#define MOORFIELD_GSOBJECT_TYPE(Class, Base, fullName)                                                \
    const ::Moorfield::Core::Type& Class::StaticType() {                                              \
        static const ::Moorfield::Core::Type& type =                                                  \
            ::Moorfield::GenericStore::GSObjectTypes::Register<Class>(fullName, &Base::StaticType()); \
        return type;                                                                                  \
    }                                                                                                 \
    static const ::Moorfield::Core::Type& MOORFIELD_GSOBJECT_CAT(moorfieldRecordType_, __COUNTER__) = \
        Class::StaticType()
