#pragma once
// The program's type registry: the classes and enumerations that design data and
// saves name by text. C++ has no reflection, so a type is known here only once
// it has registered itself (a record class through the save store's macro, an
// enumeration through MOORFIELD_ENUM_TYPE). A `Type` is a handle to one entry;
// entries live for the whole process and are never removed.
//
// Names follow the form saves and design data are written in: the full name
// (namespace parts joined by ".", a nested type joined to its enclosing type by
// "+"), and the qualified name, which adds the code module:
//   "Moorfield.GenericStore.GSObject, Moorfield, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
//
// Registration happens at static initialisation; put a registration in the .cpp
// that defines the type's constructor (or, for an enumeration, in the .cpp of a
// class that uses it) so that the linker keeps it whenever the type is used.
//
// Threading: registration at static initialisation or on the main thread; the
// lookups are safe from any thread once registration is over.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Moorfield::Core {

// A unit of code that holds classes: the game's own module, or the runtime's
// base library whose names appear inside generic type names.
struct CodeModule {
    std::string name;
    std::string version;
    std::string publicKeyToken;

    // "Name, Version=..., Culture=neutral, PublicKeyToken=...".
    std::string Qualification() const;

    // The module of every type this program registers.
    static const CodeModule& Game();
    // The base library, for the names of strings and numbers in generic names.
    static const CodeModule& BaseLibrary();
};

class Type {
public:
    enum class Kind { Class, AbstractClass, Enumeration };
    using EnumMember = std::pair<std::string, int64_t>;

    const std::string& FullName() const { return fullName_; }
    // The last part of the full name (after the last "." or "+").
    std::string Name() const;
    const CodeModule& Module() const { return *module_; }
    std::string AssemblyQualifiedName() const;
    const Type* BaseType() const { return base_; }

    bool IsClass() const { return kind_ != Kind::Enumeration; }
    bool IsAbstract() const { return kind_ == Kind::AbstractClass; }
    bool IsEnum() const { return kind_ == Kind::Enumeration; }

    // Strictly derived from `other` (the type itself excluded).
    bool IsSubclassOf(const Type& other) const;
    // `other` is this type or derives from it.
    bool IsAssignableFrom(const Type& other) const;

    // Enumerations: members in declaration order; the name of a value (the first
    // member that has it) and the value of a name (ordinal match).
    const std::vector<EnumMember>& EnumMembers() const { return members_; }
    std::optional<std::string> EnumName(int64_t value) const;
    std::optional<int64_t> EnumValue(std::string_view name) const;

private:
    friend class TypeRegistry;
    Type() = default;

    std::string fullName_;
    const CodeModule* module_ = nullptr;
    const Type* base_ = nullptr;
    Kind kind_ = Kind::Class;
    std::vector<EnumMember> members_;
    std::type_index cppType_ = typeid(void);
};

class TypeRegistry {
public:
    // Registers a class of the game's module. Registering the same C++ type
    // again returns the first entry; another C++ type under a name already taken
    // is a programming error (std::logic_error).
    static const Type& RegisterClass(std::type_index cppType, std::string fullName, const Type* base,
                                     bool isAbstract);
    // Registers a concrete class under the name design data stores it by, unless the C++ type or the
    // name is registered already (then nothing changes): for classes that data names by a short name.
    static void RegisterStoredName(std::type_index cppType, const std::string& storedName);
    static const Type& RegisterEnum(std::type_index cppType, std::string fullName,
                                    std::vector<Type::EnumMember> members);

    // The entry of a C++ type, or null when it never registered.
    static const Type* Find(std::type_index cppType);
    template <class T>
    static const Type* Find() {
        return Find(std::type_index(typeid(T)));
    }

    // The entry named by a qualified name, by "FullName, Module" (the version,
    // culture and key parts are not compared), or by a bare full name; null when
    // nothing of that name is registered.
    static const Type* GetType(std::string_view name);

    // Every registered type, in registration order.
    static std::vector<const Type*> AllTypes();

private:
    static const Type& Insert(std::unique_ptr<Type> type);
};

// Registers an enumeration with its members. Use at namespace scope in a .cpp:
//   MOORFIELD_ENUM_TYPE(Features::Pass::State, "Features.Pass.State", {{"Idle", 0}, {"Running", 1}})
#define MOORFIELD_ENUM_TYPE_CAT2(a, b) a##b
#define MOORFIELD_ENUM_TYPE_CAT(a, b) MOORFIELD_ENUM_TYPE_CAT2(a, b)
#define MOORFIELD_ENUM_TYPE(EnumType, fullName, ...)                                                 \
    static const ::Moorfield::Core::Type& MOORFIELD_ENUM_TYPE_CAT(moorfieldEnumType_, __COUNTER__) = \
        ::Moorfield::Core::TypeRegistry::RegisterEnum(                                               \
            typeid(EnumType), fullName, std::vector<::Moorfield::Core::Type::EnumMember> __VA_ARGS__)

}  // namespace Moorfield::Core
