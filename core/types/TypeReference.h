#pragma once
// A class named by design data rather than an object: which dialog classes count
// as event dialogs, which reward display goes with a reward class. The stored
// form is the class's qualified name; the type is looked up in the type
// registry on first use. Around it: the editor hints that narrow the classes
// offered for such a field, the subclass queries over the registry and the
// field lookups over the field registry.
//
// Threading: main thread (a reference caches its lookup without a lock).

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/TypeRegistry.h"
#include "engine/Fields.h"

namespace Moorfield::Core {

class TypeReference {
public:
    TypeReference() = default;
    explicit TypeReference(std::string typeName) : _typeName(std::move(typeName)) {}
    explicit TypeReference(const Type* type) { SetType(type); }

    // The referenced type, or null while no registered type has the stored name;
    // a failed lookup is tried again at the next read.
    const Type* type() const;
    void SetType(const Type* type);
    explicit operator const Type*() const { return type(); }

    const std::string& typeName() const { return _typeName; }

private:
    std::string _typeName;
    mutable const Type* _typeCache = nullptr;
};

// Editor hint on a TypeReference field: the classes the field may name.
class TypeReferenceFilterAttribute {
public:
    // Every registered type that `baseType` is assignable from (itself included),
    // in registration order; abstract ones only when asked.
    TypeReferenceFilterAttribute(const Type& baseType, bool includeAbstract);
    explicit TypeReferenceFilterAttribute(std::vector<const Type*> types) : types(std::move(types)) {}

    bool IsMatch(const Type* type) const;

    std::vector<const Type*> types;
};

// Editor hint: the public field that holds the unique identifier of the objects
// of the marked field's type.
class UniqueIdentifierForTypeAttribute {
public:
    explicit UniqueIdentifierForTypeAttribute(std::string fieldName) : fieldName(std::move(fieldName)) {}
    std::string fieldName;
};

// Identity references between assets: editor data that nothing reads at run time.
class CoreGuidReferenceableAttribute {
public:
    explicit CoreGuidReferenceableAttribute(const Type* referenceType) : referenceType(referenceType) {}
    const Type* referenceType;
};

class CoreGuidReferenceAttribute {
public:
    std::vector<const Type*> types;
    std::vector<const Type*> excludes;
};

class ICoreGuidReferenceableAsset {
public:
    virtual ~ICoreGuidReferenceableAsset() = default;
    virtual std::string id() const = 0;
    virtual const Type* dataType() const = 0;
    virtual void ResetId() = 0;
};

// Subclass queries over the type registry, and field lookups over the field
// registry (Engine::Fields: the serialised fields of design-data records and
// components, the only fields the program describes). The game has one code
// module.
class ReflectionUtils {
public:
    // The types of `types`, in order, that derive from `baseClass` (itself left
    // out). A base that is not a class logs an error and gives nothing.
    static std::vector<const Type*> GetSubclassesFromTypes(const std::vector<const Type*>& types,
                                                           const Type& baseClass);
    // Over the types of the base's own module.
    static std::vector<const Type*> GetSubClasses(const Type& baseClass);
    // Over each module of the list in its order, concatenated.
    static std::vector<const Type*> GetSubClassesFromAssemblies(
        const Type& baseClass, const std::vector<const CodeModule*>& modules);
    static std::vector<const Type*> GetSubClassesFromAllAssemblies(const Type& baseClass);
    // By name: an unknown name throws TypeLoadException.
    static std::vector<const Type*> GetSubClasses(std::string_view className);
    static std::vector<const Type*> GetSubClassesFromAssemblies(
        std::string_view className, const std::vector<const CodeModule*>& modules);
    static std::vector<const Type*> GetSubClassesFromAllAssemblies(std::string_view className);
    // For a C++ type: nothing when T never registered.
    template <class T>
    static std::vector<const Type*> GetSubClasses() {
        const Type* type = TypeRegistry::Find<T>();
        return type ? SubclassesIn(*type, ModuleTypes(type->Module())) : std::vector<const Type*>();
    }
    template <class T>
    static std::vector<const Type*> GetSubClassesFromAssemblies(
        const std::vector<const CodeModule*>& modules) {
        const Type* type = TypeRegistry::Find<T>();
        return type ? SubclassesIn(*type, ModulesTypes(modules)) : std::vector<const Type*>();
    }
    template <class T>
    static std::vector<const Type*> GetSubClassesFromAllAssemblies() {
        const Type* type = TypeRegistry::Find<T>();
        return type ? SubclassesIn(*type, TypeRegistry::AllTypes()) : std::vector<const Type*>();
    }

    // The fields of a registered record type, its own first, then its base's,
    // and so on up; empty for no type. Only serialised instance fields are
    // described, so there is no choice of binding kinds.
    static std::vector<const Engine::FieldDescription*> GetFieldsRecursive(const Engine::TypeInfo* type);
    // The field of that name on the record's registered type, or on the
    // nearest base that has it; null when none has (or the type never registered).
    static const Engine::FieldDescription* GetFieldInfo(const Engine::Record& object,
                                                        std::string_view fieldName);

private:
    static std::vector<const Type*> ModuleTypes(const CodeModule& module);
    static std::vector<const Type*> ModulesTypes(const std::vector<const CodeModule*>& modules);
    // Without the class check, as the C++-type forms have none.
    static std::vector<const Type*> SubclassesIn(const Type& baseClass,
                                                 const std::vector<const Type*>& types);
};

class ReflectionExtensions {
public:
    // The field of that name on the type, else on the nearest base that has
    // it; null when none has it, or for no type.
    static const Engine::FieldDescription* GetFieldIncludingBaseTypes(const Engine::TypeInfo* type,
                                                                      std::string_view fieldName);
};

class TypeLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Moorfield::Core
